// Capture-info benchmark: how fast MediaReader reads the capture time of every file of a mixed
// tree of photos and videos, against the bare cost of opening each file, reading its first
// 64 KiB and closing it, and how many bytes it reads per file.
//
//   bench_media_heads [--files N] [--folder DIR] [--keep]
//
// Builds N files (default 10000) with BuildMixedTree: JPG, HEIC, RAW, MP4 with moov after
// 8 MiB of media data, and PNG, hard links to base files of realistic sizes. In DIR when
// given (it must not exist yet), else in a temporary folder that --keep leaves in place, for
// the planning benchmark to plan. With the cache warm it times seven passes of each kind,
// alternating, and reports the best pass of each, overall and per format: files per second of
// the reader and of the baseline, their ratio by the wall clock and by processor time, and the
// bytes the reader read per file. The goal: a wall-clock ratio of at least 0.5 overall.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/MixedTree.h"
#include "metadata/MediaReader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using sorvane::ContainerKind;
using sorvane::bench::TreeFile;

constexpr size_t kBaselineBytes = 64 * 1024;
constexpr int kPasses = 7;

struct Options {
    int files = 10000;
    std::string folder;
    bool keep = false;
};

// What one pass of the reader found, and what it took.
struct ReaderPass {
    size_t dated = 0;
    uint64_t bytesRead = 0;
};

// Both passes return something that depends on every file, so nothing is optimised away.
ReaderPass ReadCaptureTimes(const std::vector<std::string>& paths) {
    ReaderPass pass;
    for (const std::string& path : paths) {
        sorvane::MediaReader reader;
        if (reader.Read(path) == sorvane::MediaReader::Result::kRead &&
            !reader.Exif().DateTimeText().empty()) {
            ++pass.dated;
        }
        pass.bytesRead += reader.BytesRead();
    }
    return pass;
}

size_t ReadFirst64KiB(const std::vector<std::string>& paths) {
    static char buffer[kBaselineBytes];
    size_t bytes = 0;
    for (const std::string& path : paths) {
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got > 0) bytes += static_cast<size_t>(got);
        close(file);
    }
    return bytes;
}

// The best pass of each kind, by the wall clock and by the process's processor time (which
// other programs on a busy machine disturb less).
struct Timing {
    double readerSeconds = 1e300, baselineSeconds = 1e300;
    double readerCpuSeconds = 1e300, baselineCpuSeconds = 1e300;
    uint64_t readerBytes = 0;
    size_t dated = 0;
};

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs pass once, keeping the shortest wall and processor times seen.
template <typename Pass>
void TimePass(Pass pass, double& bestSeconds, double& bestCpuSeconds) {
    const double cpuStart = CpuSeconds();
    const auto start = Clock::now();
    pass();
    bestSeconds =
        std::min(bestSeconds, std::chrono::duration<double>(Clock::now() - start).count());
    bestCpuSeconds = std::min(bestCpuSeconds, CpuSeconds() - cpuStart);
}

Timing Measure(const std::vector<std::string>& paths) {
    Timing timing;
    ReadCaptureTimes(paths);  // warms the cache
    ReadFirst64KiB(paths);
    for (int pass = 0; pass < kPasses; ++pass) {
        TimePass(
            [&] {
                const ReaderPass read = ReadCaptureTimes(paths);
                timing.dated = read.dated;
                timing.readerBytes = read.bytesRead;
            },
            timing.readerSeconds, timing.readerCpuSeconds);
        TimePass([&] { ReadFirst64KiB(paths); }, timing.baselineSeconds, timing.baselineCpuSeconds);
    }
    return timing;
}

void Report(const char* label, const std::vector<std::string>& paths, const Timing& timing) {
    const double files = static_cast<double>(paths.size());
    const double readerRate = files / timing.readerSeconds;
    const double baselineRate = files / timing.baselineSeconds;
    std::printf("%-5s %6zu %6zu %9.0f %9.0f %6.2f %6.2f %9.0f\n", label, paths.size(), timing.dated,
                readerRate, baselineRate, readerRate / baselineRate,
                timing.baselineCpuSeconds / timing.readerCpuSeconds,
                static_cast<double>(timing.readerBytes) / files);
}

const char* KindName(ContainerKind kind) {
    switch (kind) {
        case ContainerKind::kJpeg: return "JPG";
        case ContainerKind::kHeif: return "HEIC";
        case ContainerKind::kTiff: return "RAW";
        case ContainerKind::kVideo: return "MP4";
        case ContainerKind::kPng: return "PNG";
        default: return "other";
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--files" && i + 1 < argc) {
            options.files = std::max(1, std::atoi(argv[++i]));
        } else if (word == "--folder" && i + 1 < argc) {
            options.folder = argv[++i];
        } else if (word == "--keep") {
            options.keep = true;
        } else {
            std::fprintf(stderr, "usage: bench_media_heads [--files N] [--folder DIR] [--keep]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    const bool ownFolder = options.folder.empty();
    if (ownFolder) {
        char pattern[] = "/tmp/sorvane-mixed-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return 1;
        options.folder = pattern;
    } else if (fs::exists(options.folder)) {
        std::fprintf(stderr, "%s exists already\n", options.folder.c_str());
        return 2;
    }
    const std::vector<TreeFile> tree =
        sorvane::bench::BuildMixedTree(options.folder, options.files);

    std::vector<std::string> all;
    std::map<std::string, std::vector<std::string>> byKind;
    for (const TreeFile& file : tree) {
        all.push_back(file.path);
        byKind[KindName(file.kind)].push_back(file.path);
    }
    std::printf("%-5s %6s %6s %9s %9s %6s %6s %9s\n", "", "files", "dated", "reader/s", "64KiB/s",
                "ratio", "cpu", "bytes/file");
    const Timing overall = Measure(all);
    Report("all", all, overall);
    for (const auto& [kind, paths] : byKind) Report(kind.c_str(), paths, Measure(paths));

    if (options.keep || !ownFolder) {
        std::printf("tree kept in %s\n", options.folder.c_str());
    } else {
        fs::remove_all(options.folder);
    }
    const bool goal = overall.baselineSeconds / overall.readerSeconds >= 0.5;
    std::printf("goal (all, at least 0.50 of the baseline rate): %s\n", goal ? "met" : "missed");
    return goal && overall.dated == all.size() ? 0 : 1;
}
