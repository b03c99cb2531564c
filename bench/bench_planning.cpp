// Planning benchmark: how fast a preview plans a large tree of photos, against the bare cost of
// opening each file and reading its head, and how much memory the plan of a very large tree takes.
//
//   bench_planning [--files N] [--photo-mib M] [--rules] [--threads T] [--window W]
//                  [--tree DIR] [--keep]
//
// Builds a tree of N JPG files (default 100000) in a temporary folder: hard links to a few
// corpus photos and to copies of one of them with other shooting dates, 100 to a folder. The
// corpus photos are small (a few KiB); the dated copies get M MiB of image data (default 3, as
// a camera's photo has; 0 keeps them small), so that reading 64 KiB costs what it costs. With
// the cache warm it times
//   - the baseline: open each listed file, read its first 64 KiB, close it;
//   - planning: PlanPreview (LoadJob's scan, then BuildPreview), as the preview window runs it,
//     reading ahead as the preview does (or with T threads and a window of W files), and once
//     more reading each file only in its turn;
// and reports files per second. Peak memory is measured in a fresh process that only plans
// (its VmHWM), so the tree building and the baseline do not count.
// --rules plans with one rename rule full of keywords instead of the simple name options.
// --tree DIR builds the tree in DIR, or plans the one built there before, and keeps it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/PassTimer.h"
#include "bench/PhotoTree.h"
#include "bench/PlanningJob.h"
#include "engine/JobRunner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using sorvane::ReadAheadShape;
using namespace sorvane::bench;

// The plan of 100,000 files within 64 MiB; a million, within 256 MiB.
double MemoryGoalMiB(int files) { return files > 100000 ? 256 : 64; }
constexpr int kPasses = 5;

struct Options {
    int files = 100000;
    int photoMiB = 3;
    bool rules = false;
    bool keep = false;
    std::string tree;
    bool planOnce = false;  // the child that measures memory
    ReadAheadShape readAhead = sorvane::JobRunner::kPreviewReadAhead;
};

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
            std::fprintf(
                stderr,
                "usage: bench_planning [--files N] [--photo-mib M] [--rules] [--threads T] "
                "[--window W] [--tree DIR] [--keep]\n");
            std::exit(2);
        }
    }
    return options;
}

int RunBenchmark(const char* self, const Options& options) {
    std::string root = options.tree;
    if (root.empty()) {
        char pattern[] = "/tmp/sorvane-bench-XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        root = pattern;
    }
    fs::remove_all(root + "/config");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    const std::string input = root + "/in", output = root + "/out";

    if (fs::exists(input)) {
        std::printf("tree: %s, as built before\n", input.c_str());
    } else {
        Clock::time_point buildStart = Clock::now();
        const std::string tree = BuildPhotoTree(root, options.files, options.photoMiB);
        std::printf("tree: %s, built in %.1f s\n", tree.c_str(), SecondsSince(buildStart));
    }
    StoreJobSettings(input, output,
                     options.rules ? JobNaming::RenameRule : JobNaming::PhotoOptions);
    std::printf("naming: %s\n", options.rules ? "one rename rule with keywords"
                                              : "weekday, F-number, focal length, shooting time");

    std::vector<std::string> files = ListFiles(input);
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
    std::printf(
        "planning / baseline                 %10.2f              %10.2f   (goal >= 0.50 by the "
        "wall clock: %s)\n",
        wallRatio, cpuRatio, wallRatio >= 0.5 ? "met" : "MISSED");
    std::printf("in its turn / baseline              %10.2f              %10.2f\n",
                baseline.wall / sequential.wall, baseline.cpu / sequential.cpu);

    double peak = PlanningPeakMiB(self, shape);
    const double goal = MemoryGoalMiB(options.files);
    std::printf(
        "peak memory of a planning process for %zu files: %.1f MiB  (goal < %.0f MiB: %s)\n",
        files.size(), peak, goal, peak < goal ? "met" : "MISSED");

    if (options.keep || !options.tree.empty())
        std::printf("tree kept in %s\n", root.c_str());
    else
        fs::remove_all(root);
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
