// Planning benchmark: how fast a preview plans a large tree of photos, against the bare cost of
// opening each file and reading its head, and how much memory the plan of a very large tree takes.
//
//   bench_planning [--files N] [--photo-mib M] [--rules] [--mixed] [--keep]
//
// Builds a tree of N JPG files (default 100000) in a temporary folder: hard links to a few
// corpus photos and to copies of one of them with other shooting dates, 100 to a folder. The
// corpus photos are small (a few KiB); the dated copies get M MiB of image data (default 3, as
// a camera's photo has; 0 keeps them small), so that reading 64 KiB costs what it costs.
// --mixed builds the mixed tree of photos and videos instead (bench/MixedTree: JPG, HEIC, RAW,
// MP4 with its movie box after 8 MiB of media data, PNG; N defaults to 10000) and plans it with
// the photos-and-videos file type. With the cache warm it times
//   - the baseline: open each listed file, read its first 64 KiB, close it;
//   - planning: PlanPreview (LoadJob's scan, then BuildPreview), as the preview window runs it;
// and reports files per second, and the bytes each reads per file (the process's read count).
// Peak memory is measured in a fresh process that only plans (its VmHWM), so the tree building
// and the baseline do not count.
// --rules plans with one rename rule full of keywords instead of the simple name options.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/MixedTree.h"
#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using sorvane::JobRunner;
using sorvane::SettingsStore;
namespace setting = sorvane::setting;

constexpr int kFilesPerFolder = 100;
constexpr int kDatedCopies = 60;
constexpr size_t kBaselineBytes = 64 * 1024;
constexpr double kMemoryGoalMiB = 64;
constexpr int kPasses = 5;

// Corpus photos whose shooting time the engine accepts.
const char* const kCorpusPhotos[] = {
    "Canon_40D.jpg",   "Nikon_D70.jpg",    "Fujifilm_FinePix_E500.jpg",
    "Pentax_K10D.jpg", "Sony_HDR-HC3.jpg", "Canon_PowerShot_S40.jpg"};
constexpr const char* kDatedPhoto = "Canon_40D.jpg";
constexpr const char* kDatedPhotoTime = "2008:05:30 15:56:01";

// Shows only the messages, which would say that the benchmark itself is wrong.
class MessageReporter : public sorvane::JobReporter {
public:
    void ShowMessage(const std::string& text) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
};

struct Options {
    int files = 0;  // 0: the default of the tree
    int photoMiB = 3;
    bool rules = false;
    bool mixed = false;
    bool keep = false;
    bool planOnce = false;  // the child that measures memory
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall-clock and processor time of one pass. On a machine shared with other work the wall clock
// also counts the waits for a processor, so both passes are compared by processor time too.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double ProcessorSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Pass>
Timing Time(Pass pass) {
    Clock::time_point wallStart = Clock::now();
    double cpuStart = ProcessorSeconds();
    pass();
    return {SecondsSince(wallStart), ProcessorSeconds() - cpuStart};
}

// The fastest of some passes, by each clock.
template <typename Pass>
Timing Best(int passes, Pass pass) {
    Timing best{1e300, 1e300};
    for (int i = 0; i < passes; ++i) {
        Timing timing = Time(pass);
        best.wall = std::min(best.wall, timing.wall);
        best.cpu = std::min(best.cpu, timing.cpu);
    }
    return best;
}

std::string CorpusDir() {
    // This file lies in <source>/bench; the corpus beside the checkout.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "shared/corpus/jpg";
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The seed files every link of the tree points at: corpus photos as they are, and copies of one
// of them with other shooting dates, so that the plan spreads over many target folders.
std::vector<std::string> MakeSeeds(const std::string& folder, int photoMiB) {
    fs::create_directories(folder);
    std::vector<std::string> seeds;
    for (const char* name : kCorpusPhotos) {
        std::string target = folder + "/" + name;
        fs::copy_file(CorpusDir() + "/" + name, target);
        seeds.push_back(target);
    }
    std::string photo = ReadBytes(CorpusDir() + "/" + kDatedPhoto);
    size_t at = photo.find(kDatedPhotoTime);
    if (at == std::string::npos) throw std::runtime_error("no shooting time in the seed photo");
    for (int copy = 0; copy < kDatedCopies; ++copy) {
        char time[32];
        std::snprintf(time, sizeof time, "2017:%02d:%02d 10:%02d:00", copy % 12 + 1, copy % 28 + 1,
                      copy);
        std::string dated = photo;
        dated.replace(at, std::strlen(kDatedPhotoTime), time);
        // More image data before the end-of-image marker; nothing reads it but a copy.
        dated.insert(dated.size() - 2, static_cast<size_t>(photoMiB) << 20, '\x55');
        std::string target = folder + "/dated_" + std::to_string(copy) + ".jpg";
        std::ofstream(target, std::ios::binary) << dated;
        seeds.push_back(target);
    }
    return seeds;
}

void MakeTree(const std::string& input, const std::vector<std::string>& seeds, int files) {
    for (int i = 0; i < files; ++i) {
        std::string folder = input + "/d" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) fs::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%06d.JPG", i);
        fs::create_hard_link(seeds[static_cast<size_t>(i) % seeds.size()], folder + name);
    }
}

// The mixed tree keeps the files its links point at in a folder of its own, which is no part
// of the tree.
constexpr const char* kMixedBaseFolder = "/base$";

void StoreSettings(const std::string& input, const std::string& output, const Options& options) {
    const bool rules = options.rules;
    SettingsStore store;
    if (options.mixed) {
        store.WriteDword(setting::kSearchAllType,
                         static_cast<uint32_t>(sorvane::FileTypeChoice::PhotosAndVideos));
        store.WriteString(setting::kIgnoreDirectory, kMixedBaseFolder);
    }
    store.WriteString(setting::kInputDirectory, input);
    store.WriteString(setting::kOutputDirectory, output);
    store.WriteDword(setting::kFolderCreateOption, 5);
    store.WriteDword(setting::kAddWeekday, 1);
    store.WriteDword(setting::kAddApertureToName, 1);
    store.WriteDword(setting::kAddFocalLengthToName, 1);
    store.WriteDword(setting::kAddShootTime, 1);
    store.WriteDword(setting::kApplyAdvancedOption, rules ? 1 : 0);
    if (rules) sorvane::rule_list::Add("^IMG_", "{DATE}_{TIME}_{model2}_{FLen}_{ID}_");
}

// One planning run as the preview makes it; the number of planned rows.
size_t Plan() {
    MessageReporter reporter;
    JobRunner runner(sorvane::TransferMode::Copy, reporter);
    return runner.PlanPreview().rows.size();
}

std::vector<std::string> ListFiles(const std::string& input) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(input))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

// Bytes this process has read from files so far (the rchar of /proc/self/io).
uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Bytes per file that one run of a pass reads.
template <typename Pass>
double BytesPerFile(size_t files, Pass pass) {
    const uint64_t before = BytesReadSoFar();
    pass();
    return static_cast<double>(BytesReadSoFar() - before) / static_cast<double>(files);
}

void ReadHeads(const std::vector<std::string>& files) {
    std::vector<char> buffer(kBaselineBytes);
    for (const std::string& path : files) {
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (read(fd, buffer.data(), buffer.size()) < 0) std::perror(path.c_str());
        close(fd);
    }
}

// This process's peak resident memory in KiB. VmHWM belongs to the memory the process has had
// since it started its program, unlike getrusage's maxrss, which also counts the parent's memory
// that a child spawned by vfork shares until it starts its program.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Plans once in a fresh process; its peak resident memory in MiB.
double PlanningPeakMiB(const char* self) {
    std::string command = std::string("'") + self + "' --plan-once";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child) throw std::runtime_error("cannot start the planning process");
    long peakKiB = -1;
    if (std::fscanf(child, "%ld", &peakKiB) != 1) peakKiB = -1;
    if (pclose(child) != 0 || peakKiB < 0) throw std::runtime_error("planning process failed");
    return static_cast<double>(peakKiB) / 1024.0;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (word == "--files" && i + 1 < argc)
            options.files = std::atoi(argv[++i]);
        else if (word == "--photo-mib" && i + 1 < argc)
            options.photoMiB = std::atoi(argv[++i]);
        else if (word == "--rules")
            options.rules = true;
        else if (word == "--mixed")
            options.mixed = true;
        else if (word == "--keep")
            options.keep = true;
        else if (word == "--plan-once")
            options.planOnce = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_planning [--files N] [--photo-mib M] [--rules] [--mixed] "
                         "[--keep]\n");
            std::exit(2);
        }
    }
    if (options.files == 0) options.files = options.mixed ? 10000 : 100000;
    return options;
}

int RunBenchmark(const char* self, const Options& options) {
    char pattern[] = "/tmp/sorvane-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string root = pattern;
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const std::string input = root + "/in", output = root + "/out";

    Clock::time_point buildStart = Clock::now();
    std::vector<std::string> files;
    if (options.mixed) {
        for (const sorvane::bench::TreeFile& file :
             sorvane::bench::BuildMixedTree(input, options.files))
            files.push_back(file.path);
        std::printf(
            "tree: %d photos and videos in %d folders, a fifth each of JPG, HEIC, RAW, MP4 (movie "
            "box after the media data) and PNG, built in %.1f s\n",
            options.files, (options.files + kFilesPerFolder - 1) / kFilesPerFolder,
            SecondsSince(buildStart));
    } else {
        MakeTree(input, MakeSeeds(root + "/seeds", options.photoMiB), options.files);
        files = ListFiles(input);
        std::printf(
            "tree: %d JPG files in %d folders, links to %zu corpus photos and %d dated copies of "
            "%d MiB, built in %.1f s\n",
            options.files, (options.files + kFilesPerFolder - 1) / kFilesPerFolder,
            std::size(kCorpusPhotos), kDatedCopies, options.photoMiB, SecondsSince(buildStart));
    }
    StoreSettings(input, output, options);
    std::printf("naming: %s\n", options.rules ? "one rename rule with keywords"
                                              : "weekday, F-number, focal length, shooting time");

    ReadHeads(files);         // warms the cache
    size_t planned = Plan();  // and the planning's own reads
    if (planned != files.size())
        std::printf("warning: %zu of %zu files planned\n", planned, files.size());

    Timing baseline = Best(kPasses, [&] { ReadHeads(files); });
    Timing planning = Best(kPasses, [&] { Plan(); });
    const double count = static_cast<double>(files.size());
    std::printf("best of %d passes             files/s by wall clock   files/s by processor time\n",
                kPasses);
    std::printf("baseline (open, read 64 KiB, close) %10.0f              %10.0f\n",
                count / baseline.wall, count / baseline.cpu);
    std::printf("planning (PlanPreview)              %10.0f              %10.0f\n",
                count / planning.wall, count / planning.cpu);
    double wallRatio = baseline.wall / planning.wall, cpuRatio = baseline.cpu / planning.cpu;
    std::printf(
        "planning / baseline                 %10.2f              %10.2f   (goal >= 0.50: %s)\n",
        wallRatio, cpuRatio, std::min(wallRatio, cpuRatio) >= 0.5 ? "met" : "MISSED");
    std::printf("bytes read per file: baseline %.0f, planning %.0f\n",
                BytesPerFile(files.size(), [&] { ReadHeads(files); }),
                BytesPerFile(files.size(), [&] { Plan(); }));

    double peak = PlanningPeakMiB(self);
    std::printf(
        "peak memory of a planning process for %zu files: %.1f MiB  (goal < %.0f MiB: %s)\n",
        files.size(), peak, kMemoryGoalMiB, peak < kMemoryGoalMiB ? "met" : "MISSED");

    if (options.keep)
        std::printf("tree kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (options.planOnce) {
        Plan();
        std::printf("%ld\n", PeakResidentKiB());
        return 0;
    }
    try {
        return RunBenchmark(argv[0], options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_planning: %s\n", error.what());
        return 1;
    }
}
