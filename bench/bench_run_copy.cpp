// Copy-run benchmark: how long a whole copy (scan, plan, copy and flush) takes against the
// plainest tool, from a share whose every open and listing waits, and from a local disk.
//
//   bench_run_copy [--files N] [--local-files N] [--passes P] [--latency-ms MS] [--cli PATH]
//                  [--sweep] [--only share|local] [--tree DIR] [--keep]
//
// Share: N distinct JPG photos of 128 KiB (default 2000, 100 to a folder) behind slow-open-fs
// (built beside this program from bench/fuse), which waits MS milliseconds (default 2) in every
// open and every listing, copied into a local folder: `sorvane-cli copy` (PATH, by default the
// one built beside this program) against `cp -r` of the same tree followed by `sync`, in turn,
// the best of P passes (default 5) of each. Goal: sorvane-cli at least 3 times as fast. Skipped,
// with a word why, where FUSE cannot mount.
//
// Local: a tree of N photos on the local disk (default 1000): `sorvane-cli copy` against
// `cp -a` followed by `sync`. Goal: at most 1.1 times as long.
//
// --sweep: before each part, copy runs in this process: reading each file in its turn, and
// reading the files they copy ahead in several shapes, to choose how far a run reads them ahead
// (JobRunner::kRunCopyAhead).
//
// The check for files already arranged is left out: every file of these trees has the size of
// all the others, and the check would compare each with all those placed before it.
//
// Every pass starts with an empty output folder and the run history of no earlier pass, after
// the writes of the pass before are flushed; the page cache stays warm (the share's waits are
// what is measured, not the disk below it).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
using namespace sorvane::bench;
using sorvane::CopyAheadShape;
using sorvane::JobRunner;

constexpr double kShareGoal = 3.0;  // at least this many times as fast as cp -r and sync
constexpr double kLocalGoal = 1.1;  // at most this many times as long as cp -a and sync

struct Options {
    int shareFiles = 2000;
    int localFiles = 1000;
    int passes = 5;
    int latencyMs = 2;
    std::string cli;
    bool sweep = false;
    std::string only;  // "share" or "local": that part alone
    std::string tree;
    bool keep = false;
};

// Runs a program with its output thrown away; throws unless it ends with 0.
void RunQuietly(const std::vector<std::string>& command) {
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " " + command[1] + " failed");
}

// Each pass of each way in turn, A B A B ..., so that a drift of the shared machine's speed
// touches both alike; prepare runs untimed before every pass.
struct Sides {
    Timing first{1e300, 1e300}, second{1e300, 1e300};
};

template <typename First, typename Second, typename Prepare>
Sides BestInTurn(int passes, First first, Second second, Prepare prepare) {
    Sides best;
    for (int i = 0; i < passes; ++i) {
        prepare();
        best.first.wall = std::min(best.first.wall, Time(first).wall);
        prepare();
        best.second.wall = std::min(best.second.wall, Time(second).wall);
    }
    return best;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// One copy of input into a fresh output by sorvane-cli, from the settings stored, and one by cp
// with its options, each followed by what makes the copies durable.
class CopyRace {
public:
    CopyRace(const std::string& cli, const std::string& input, const fs::path& root)
        : cli_(cli), input_(input), root_(root) {
        StoreJobSettings(input, SorvaneOutput(), JobNaming::PhotoOptions);
        LeaveKnownFilesUnchecked();
    }

    Sides Run(int passes, const std::string& cpOption) {
        return BestInTurn(
            passes, [&] { RunQuietly({cli_, "copy"}); },
            [&] {
                RunQuietly({"cp", cpOption, input_, CpOutput()});
                sync();
            },
            [&] { Prepare(); });
    }

    // An empty output and no earlier run in the history, with the last pass's writes on disk.
    void Prepare() const {
        fs::remove_all(SorvaneOutput());
        fs::remove_all(CpOutput());
        fs::remove_all(root_ / "state");
        sync();
    }

    std::string SorvaneOutput() const { return root_ / "out-sorvane"; }

private:
    std::string CpOutput() const { return root_ / "out-cp"; }

    std::string cli_, input_;
    fs::path root_;
};

void PrintRace(const char* heading, const Sides& sides, const char* other) {
    std::printf("%s, best of each, seconds by the wall clock:\n", heading);
    std::printf("  sorvane-cli copy  %8.3f\n", sides.first.wall);
    std::printf("  %-16s  %8.3f\n", other, sides.second.wall);
}

// A run in this process, as sorvane-cli copy runs it, reading facts and copies ahead as the
// shapes say.
void CopyInProcess(sorvane::ReadAheadShape facts, CopyAheadShape copies) {
    sorvane::JobReporter quiet;
    JobRunner runner(sorvane::TransferMode::Copy, quiet);
    runner.SetReadAhead(facts);
    runner.SetCopyAhead(copies);
    if (runner.StartRun() != sorvane::LoadResult::Loaded)
        throw std::runtime_error("the copy run did not start");
    while (runner.RunNextFile() == JobRunner::StepResult::FileDone) {}
    if (!runner.Succeeded()) throw std::runtime_error("the copy run left files behind");
}

// Runs in this process: each file read in its turn, then the facts read ahead as runs read
// them, with the files they copy read ahead in several shapes.
void Sweep(const CopyRace& race, int passes) {
    std::printf("runs in this process, best of %d, seconds by the wall clock:\n", passes);
    const auto time = [&](sorvane::ReadAheadShape facts, CopyAheadShape copies) {
        return Best(
                   passes, [&] { CopyInProcess(facts, copies); }, [&] { race.Prepare(); })
            .wall;
    };
    std::printf("  facts and copies read in turn            %8.3f\n",
                time(sorvane::ReadAheadShape::Sequential(), CopyAheadShape::None()));
    const CopyAheadShape shapes[] = {
        CopyAheadShape::None(), {2, 64u << 20}, {4, 64u << 20}, {8, 64u << 20}, {16, 64u << 20},
        {32, 64u << 20}};
    for (const CopyAheadShape shape : shapes)
        std::printf("  facts ahead, copies %2u files / %2zu MiB ahead %8.3f\n", shape.files,
                    shape.bytes >> 20, time(JobRunner::kPreviewReadAhead, shape));
}

void RunFromShare(const char* self, const std::string& input, const Options& options) {
    const std::string program = SlowShare::ProgramBeside(self);
    if (const std::string problem = SlowShare::Unavailable(program); !problem.empty()) {
        std::printf("share: skipped, %s\n", problem.c_str());
        return;
    }
    const fs::path root = fs::path(input).parent_path();
    const std::string mount = root / "share";
    std::unique_ptr<SlowShare> share;
    try {
        share = std::make_unique<SlowShare>(program, input, mount, options.latencyMs,
                                            options.latencyMs);
    } catch (const std::exception& error) {
        std::printf("share: skipped, %s\n", error.what());
        return;
    }
    CopyRace race(options.cli, mount, root);
    if (options.sweep) Sweep(race, options.passes);
    const Sides sides = race.Run(options.passes, "-r");
    race.Prepare();
    char heading[128];
    std::snprintf(heading, sizeof heading,
                  "%d photos from a share that waits %d ms in every open and listing",
                  options.shareFiles, options.latencyMs);
    PrintRace(heading, sides, "cp -r, sync");
    const double ratio = sides.second.wall / sides.first.wall;
    std::printf("  sorvane-cli is %.2f times as fast (goal >= %.1f: %s)\n", ratio, kShareGoal,
                Verdict(ratio >= kShareGoal));
}

void RunLocal(const std::string& input, const Options& options) {
    CopyRace race(options.cli, input, fs::path(input).parent_path());
    if (options.sweep) Sweep(race, options.passes);
    const Sides sides = race.Run(options.passes, "-a");
    race.Prepare();
    char heading[96];
    std::snprintf(heading, sizeof heading, "%d photos on the local disk", options.localFiles);
    PrintRace(heading, sides, "cp -a, sync");
    const double ratio = sides.first.wall / sides.second.wall;
    std::printf("  sorvane-cli takes %.2f times as long (goal <= %.1f: %s)\n", ratio, kLocalGoal,
                Verdict(ratio <= kLocalGoal));
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--files" && hasValue)
            options.shareFiles = std::atoi(argv[++i]);
        else if (word == "--local-files" && hasValue)
            options.localFiles = std::atoi(argv[++i]);
        else if (word == "--passes" && hasValue)
            options.passes = std::max(1, std::atoi(argv[++i]));
        else if (word == "--latency-ms" && hasValue)
            options.latencyMs = std::atoi(argv[++i]);
        else if (word == "--cli" && hasValue)
            options.cli = argv[++i];
        else if (word == "--sweep")
            options.sweep = true;
        else if (word == "--only" && hasValue)
            options.only = argv[++i];
        else if (word == "--tree" && hasValue)
            options.tree = argv[++i];
        else if (word == "--keep")
            options.keep = true;
        else {
            std::fprintf(stderr,
                         "usage: bench_run_copy [--files N] [--local-files N] [--passes P] "
                         "[--latency-ms MS] [--cli PATH] [--sweep] [--only share|local] [--tree DIR] "
                         "[--keep]\n");
            std::exit(2);
        }
    }
    if (options.cli.empty())
        options.cli = (fs::absolute(argv[0]).parent_path().parent_path() / "cli/sorvane-cli");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it comes, also into a file
    const Options options = ParseOptions(argc, argv);
    if (!fs::exists(options.cli)) {
        std::fprintf(stderr, "bench_run_copy: no sorvane-cli at %s (--cli PATH)\n",
                     options.cli.c_str());
        return 2;
    }
    try {
        const BenchFolder folder(options.tree, options.keep, "/var/tmp");  // on disk, not in memory
        const std::string& root = folder.Path();
        // The settings, the run history and the hash cache of this benchmark's own, for
        // sorvane-cli too.
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/share-tree/state").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        fs::remove_all(root + "/config");
        if (options.only != "local") {
            const std::string input =
                PrepareDistinctPhotoTree(root + "/share-tree", options.shareFiles);
            RunFromShare(argv[0], input, options);
        }
        if (options.only != "share") {
            setenv("XDG_STATE_HOME", (root + "/local-tree/state").c_str(), 1);
            const std::string input =
                PrepareDistinctPhotoTree(root + "/local-tree", options.localFiles);
            RunLocal(input, options);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_run_copy: %s\n", error.what());
        return 1;
    }
    return 0;
}
