// Planning benchmark: how fast a preview plans a large tree of photos, against the bare cost of
// opening each file and reading its head, and how much memory the plan of a very large tree takes.
//
//   bench_planning [--files N] [--photo-mib M] [--rules] [--mixed] [--threads T] [--window W]
//                  [--tree DIR] [--keep]
//
// Builds a tree of N JPG files (default 100000) in a temporary folder: hard links to a few
// corpus photos and to copies of one of them with other shooting dates, 100 to a folder. The
// corpus photos are small (a few KiB); the dated copies get M MiB of image data (default 3, as
// a camera's photo has; 0 keeps them small), so that reading 64 KiB costs what it costs.
// --mixed builds the mixed tree of photos and videos instead (bench/MixedTree: JPG, HEIC, RAW,
// MP4 with its movie box after 8 MiB of media data, PNG; a Takeout JSON or an XMP sidecar beside
// a tenth of them; N defaults to 10000) and plans it with the photos-and-videos file type; with
// --tree, a mixed tree built there before is planned again. With the cache warm it times
//   - the baseline: open each listed file, read its first 64 KiB, close it;
//   - planning: PlanPreview (LoadJob's scan, then BuildPreview), as the preview window runs it,
//     reading ahead as the preview does (or with T threads and a window of W files), and once
//     more reading each file only in its turn;
// and reports files per second, and the bytes each reads per file (the process's read count).
// Peak memory is measured in a fresh process that only plans (its VmHWM), so the tree building
// and the baseline do not count.
// --rules plans with one rename rule full of keywords instead of the simple name options.
// --tree DIR builds the tree in DIR, or plans the one built there before, and keeps it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/MixedTree.h"
#include "bench/PassTimer.h"
#include "bench/PhotoTree.h"
#include "bench/PlanningJob.h"
#include "engine/JobRunner.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using sorvane::ReadAheadShape;
using namespace sorvane::bench;
using sorvane::SettingsStore;
namespace setting = sorvane::setting;

// The plan of 100,000 files within 64 MiB; a million, within 256 MiB.
double MemoryGoalMiB(int files) { return files > 100000 ? 256 : 64; }
constexpr int kPasses = 5;

struct Options {
    int files = 0;  // 0: the default of the tree
    int photoMiB = 3;
    bool rules = false;
    bool mixed = false;
    bool keep = false;
    std::string tree;
    bool planOnce = false;  // the child that measures memory
    ReadAheadShape readAhead = sorvane::JobRunner::kPreviewReadAhead;
};

// The mixed tree keeps the files its links point at in a folder of its own, which is no part
// of the tree.
constexpr const char* kMixedBaseFolder = "/base$";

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

// The files of the tree to plan, built now or before: the mixed tree's, or the photo tree's.
std::vector<std::string> TreeFiles(const std::string& root, const Options& options) {
    const std::string input = root + "/in";
    std::vector<std::string> files;
    if (options.mixed && fs::exists(input)) {
        // A mixed tree built before (--tree DIR): its files, not the base files they link to.
        for (std::string& path : ListFiles(input))
            if (path.rfind(input + "/base/", 0) != 0) files.push_back(std::move(path));
        std::printf("tree: %s, as built before: %zu files, sidecars included\n", input.c_str(),
                    files.size());
        return files;
    }
    if (options.mixed) {
        const Clock::time_point buildStart = Clock::now();
        for (const TreeFile& file : BuildMixedTree(input, options.files))
            files.push_back(file.path);
        std::printf(
            "tree: %d photos and videos in %d folders, a fifth each of JPG, HEIC, RAW, MP4 (movie "
            "box after the media data) and PNG, a Takeout JSON or an XMP sidecar beside a tenth "
            "of them (%zu files in all), built in %.1f s\n",
            options.files,
            (options.files + kPhotoTreeFilesPerFolder - 1) / kPhotoTreeFilesPerFolder, files.size(),
            SecondsSince(buildStart));
        return files;
    }
    if (fs::exists(input)) {
        std::printf("tree: %s, as built before\n", input.c_str());
    } else {
        const Clock::time_point buildStart = Clock::now();
        const std::string tree = BuildPhotoTree(root, options.files, options.photoMiB);
        std::printf("tree: %s, built in %.1f s\n", tree.c_str(), SecondsSince(buildStart));
    }
    return ListFiles(input);
}

// Plans once in a fresh process; its peak resident memory in MiB.
double PlanningPeakMiB(const char* self, ReadAheadShape shape) {
    std::string command = std::string("'") + self + "' --plan-once --threads " +
                          std::to_string(shape.threads) + " --window " +
                          std::to_string(shape.window);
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
        else if (word == "--tree" && i + 1 < argc)
            options.tree = argv[++i];
        else if (word == "--keep")
            options.keep = true;
        else if (word == "--threads" && i + 1 < argc)
            options.readAhead.threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (word == "--window" && i + 1 < argc)
            options.readAhead.window = static_cast<size_t>(std::atoi(argv[++i]));
        else if (word == "--plan-once")
            options.planOnce = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_planning [--files N] [--photo-mib M] [--rules] [--mixed] "
                         "[--threads T] [--window W] [--tree DIR] [--keep]\n");
            std::exit(2);
        }
    }
    if (options.files == 0) options.files = options.mixed ? 10000 : 100000;
    return options;
}

int RunBenchmark(const char* self, const Options& options) {
    const BenchFolder folder(options.tree, options.keep, "/tmp");
    const std::string& root = folder.Path();
    fs::remove_all(root + "/config");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const std::string input = root + "/in", output = root + "/out";

    const std::vector<std::string> files = TreeFiles(root, options);
    StoreJobSettings(input, output,
                     options.rules ? JobNaming::RenameRule : JobNaming::PhotoOptions);
    LeaveKnownFilesUnchecked();
    if (options.mixed) {
        SettingsStore store;
        store.WriteDword(setting::kSearchAllType,
                         static_cast<uint32_t>(sorvane::FileTypeChoice::PhotosAndVideos));
        store.WriteString(setting::kIgnoreDirectory, kMixedBaseFolder);
    }
    std::printf("naming: %s\n", options.rules ? "one rename rule with keywords"
                                              : "weekday, F-number, focal length, shooting time");

    const ReadAheadShape shape = options.readAhead;
    ReadHeads(files);                          // warms the cache
    size_t planned = PlanAsThePreview(shape);  // and the planning's own reads
    if (planned != files.size())
        std::printf("warning: %zu of %zu files planned\n", planned, files.size());

    Timing baseline = Best(kPasses, [&] { ReadHeads(files); });
    Timing planning = Best(kPasses, [&] { PlanAsThePreview(shape); });
    Timing sequential = Best(kPasses, [&] { PlanAsThePreview(ReadAheadShape::Sequential()); });
    const double count = static_cast<double>(files.size());
    std::printf("best of %d passes             files/s by wall clock   files/s by processor time\n",
                kPasses);
    std::printf("baseline (open, read 64 KiB, close) %10.0f              %10.0f\n",
                count / baseline.wall, count / baseline.cpu);
    std::printf("planning, %2u threads, window %3zu  %10.0f              %10.0f\n", shape.threads,
                shape.window, count / planning.wall, count / planning.cpu);
    std::printf("planning, each file in its turn     %10.0f              %10.0f\n",
                count / sequential.wall, count / sequential.cpu);
    double wallRatio = baseline.wall / planning.wall, cpuRatio = baseline.cpu / planning.cpu;
    const double rateGoal = options.mixed ? 0.7 : 0.5;
    std::printf(
        "planning / baseline                 %10.2f              %10.2f   (goal >= %.2f by the "
        "wall clock: %s)\n",
        wallRatio, cpuRatio, rateGoal, wallRatio >= rateGoal ? "met" : "MISSED");
    std::printf("in its turn / baseline              %10.2f              %10.2f\n",
                baseline.wall / sequential.wall, baseline.cpu / sequential.cpu);
    std::printf("bytes read per file: baseline %.0f, planning %.0f\n",
                BytesPerFile(files.size(), [&] { ReadHeads(files); }),
                BytesPerFile(files.size(), [&] { PlanAsThePreview(shape); }));

    double peak = PlanningPeakMiB(self, shape);
    const double goal = MemoryGoalMiB(options.files);
    std::printf(
        "peak memory of a planning process for %zu files: %.1f MiB  (goal < %.0f MiB: %s)\n",
        files.size(), peak, goal, peak < goal ? "met" : "MISSED");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (options.planOnce) {
        PlanAsThePreview(options.readAhead);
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
