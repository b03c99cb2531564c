// Read-ahead benchmark: how fast a preview plans a tree of distinct photos when every read waits
// for a device, on a cold page cache or on a share whose every open waits, reading the files
// ahead of the planner and reading each only in its turn.
//
//   bench_read_ahead [--files N] [--passes P] [--threads T] [--window W] [--latency-ms MS]
//                    [--tree DIR] [--keep]
//
// Builds N distinct files (default 10000), 100 to a folder: real photos (the corpus's, or the
// repository's test photos without it) cut to their first 128 KiB, or padded to it with image
// data, each with bytes of its own so that no two share a block. With --tree DIR the tree is
// kept in DIR and used again by the next run that names it.
//
// Cold (the default; needs root to drop the page cache, and says so otherwise): P passes
// (default 3) of each, every pass after dropping the page cache:
//   - the baseline: open each listed file, read its first 64 KiB, close it, one after another;
//   - planning as the preview does, reading ahead (T threads, a window of W files, by default
//     what the preview uses), and reading each file only in its turn.
// Goal: planning with reads ahead at least 1.3 times the baseline's rate.
//
// --latency-ms MS: the same tree behind slow-open-fs (built beside this program from
// bench/fuse), which waits MS milliseconds in every open, as a network share does. Planning
// reading ahead, planning each file in its turn and the baseline, each through the share (the
// disk below stays warm). Goal: reading ahead at least 8 times the rate of planning each file in
// its turn. Needs /dev/fuse and fusermount3.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"
#include "bench/DistinctPhotoTree.h"
#include "bench/PassTimer.h"
#include "bench/PlanningJob.h"
#include "bench/SlowShare.h"
#include "engine/JobRunner.h"

namespace {

namespace fs = std::filesystem;
using sorvane::ReadAheadShape;
using namespace sorvane::bench;

constexpr double kColdGoal = 1.3;
constexpr double kLatencyGoal = 8;

struct Options {
    int files = 10000;
    int passes = 3;
    ReadAheadShape readAhead = sorvane::JobRunner::kPreviewReadAhead;
    int latencyMs = 0;
    std::string tree;
    bool keep = false;
};

// Rates of the three ways over the same files.
struct Rates {
    double baseline = 0;
    double readAhead = 0;
    double inTurn = 0;
};

void PrintRates(const char* heading, const Rates& rates, const ReadAheadShape& shape) {
    std::printf("%s, files per second by the wall clock:\n", heading);
    std::printf("  baseline (open, read 64 KiB, close, one after another) %10.0f\n",
                rates.baseline);
    std::printf("  planning, %2u threads, window %3zu                      %10.0f\n", shape.threads,
                shape.window, rates.readAhead);
    std::printf("  planning, each file in its turn                        %10.0f\n", rates.inTurn);
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

void RunCold(const std::string& input, const Options& options) {
    const std::vector<std::string> files = ListFiles(input);
    const double count = static_cast<double>(files.size());
    if (!DropPageCache()) {
        std::printf("cold: skipped, the page cache cannot be dropped here (needs root)\n");
        return;
    }
    const auto cold = [] { DropPageCache(); };
    StoreJobSettings(input, fs::path(input).parent_path() / "out", JobNaming::PhotoOptions);
    LeaveKnownFilesUnchecked();
    Rates rates;
    rates.baseline = count / Best(
                                 options.passes, [&] { ReadHeads(files); }, cold)
                                 .wall;
    rates.readAhead =
        count / Best(
                    options.passes, [&] { PlanAsThePreview(options.readAhead); }, cold)
                    .wall;
    rates.inTurn =
        count / Best(
                    options.passes, [&] { PlanAsThePreview(ReadAheadShape::Sequential()); }, cold)
                    .wall;
    PrintRates("cold page cache, best of each", rates, options.readAhead);
    const double ratio = rates.readAhead / rates.baseline;
    std::printf("  reading ahead / baseline %.2f (goal >= %.1f: %s); in its turn / baseline %.2f\n",
                ratio, kColdGoal, Verdict(ratio >= kColdGoal), rates.inTurn / rates.baseline);
}

void RunBehindSlowShare(const char* self, const std::string& input, const Options& options) {
    const std::string program = SlowShare::ProgramBeside(self);
    if (const std::string problem = SlowShare::Unavailable(program); !problem.empty()) {
        std::printf("latency: skipped, %s\n", problem.c_str());
        return;
    }
    const fs::path root = fs::path(input).parent_path();
    const std::string mount = root / "share";
    SlowShare share(program, input, mount, options.latencyMs);
    const std::vector<std::string> files = ListFiles(mount);
    const double count = static_cast<double>(files.size());
    StoreJobSettings(mount, root / "out", JobNaming::PhotoOptions);
    LeaveKnownFilesUnchecked();
    Rates rates;
    rates.readAhead =
        count / Best(options.passes, [&] { PlanAsThePreview(options.readAhead); }).wall;
    rates.inTurn = count / Time([&] { PlanAsThePreview(ReadAheadShape::Sequential()); }).wall;
    rates.baseline = count / Time([&] { ReadHeads(files); }).wall;
    char heading[96];
    std::snprintf(heading, sizeof heading, "behind a share that waits %d ms in every open",
                  options.latencyMs);
    PrintRates(heading, rates, options.readAhead);
    const double ratio = rates.readAhead / rates.inTurn;
    std::printf("  reading ahead / in its turn %.2f (goal >= %.0f: %s)\n", ratio, kLatencyGoal,
                Verdict(ratio >= kLatencyGoal));
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--files" && hasValue)
            options.files = std::atoi(argv[++i]);
        else if (word == "--passes" && hasValue)
            options.passes = std::max(1, std::atoi(argv[++i]));
        else if (word == "--threads" && hasValue)
            options.readAhead.threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (word == "--window" && hasValue)
            options.readAhead.window = static_cast<size_t>(std::atoi(argv[++i]));
        else if (word == "--latency-ms" && hasValue)
            options.latencyMs = std::atoi(argv[++i]);
        else if (word == "--tree" && hasValue)
            options.tree = argv[++i];
        else if (word == "--keep")
            options.keep = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_read_ahead [--files N] [--passes P] [--threads T] "
                         "[--window W] [--latency-ms MS] [--tree DIR] [--keep]\n");
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    try {
        const BenchFolder folder(options.tree, options.keep, "/var/tmp");  // on disk, not in memory
        const std::string& root = folder.Path();
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        fs::remove_all(root + "/config");
        const std::string input = PrepareDistinctPhotoTree(root, options.files);
        if (options.latencyMs > 0)
            RunBehindSlowShare(argv[0], input, options);
        else
            RunCold(input, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_read_ahead: %s\n", error.what());
        return 1;
    }
    return 0;
}
