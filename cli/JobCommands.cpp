// sorvane-cli preview, copy and move: the arranging job from the stored settings, as the
// preview and progress windows run it.
#include <signal.h>
#include <unistd.h>

#include <optional>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ConsoleReporter.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"

namespace sorvane::cli {
namespace {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

constexpr const char* kNoSpaceCheck = "--no-space-check";

// While a run works, Ctrl+C (SIGINT) or SIGTERM stops it as the window's stop button does: after
// the unit in hand, saying what was done. A second one ends the program at once, as it would
// have without the run.
class StopOnSignals {
public:
    explicit StopOnSignals(JobRunner& runner) {
        running_ = &runner;
        struct sigaction stop = {};
        stop.sa_handler = Stop;
        stop.sa_flags = SA_RESETHAND;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, &previousInterrupt_);
        sigaction(SIGTERM, &stop, &previousTerminate_);
    }
    ~StopOnSignals() {
        sigaction(SIGINT, &previousInterrupt_, nullptr);
        sigaction(SIGTERM, &previousTerminate_, nullptr);
        running_ = nullptr;
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    // Only sets the runner's atomic flag: safe in a signal handler.
    static void Stop(int) {
        if (running_ != nullptr) running_->RequestStop();
    }

    static inline JobRunner* running_ = nullptr;
    struct sigaction previousInterrupt_ = {};
    struct sigaction previousTerminate_ = {};
};

// Before the first file: the files must fit the output's disk, unless told to start anyway.
bool RefusedForSpace(const JobRunner& runner, std::ostream& err) {
    const std::optional<SpaceNeed> need = runner.NeedOfSpace();
    if (!need || need->Fits()) return false;
    err << messages::NotEnoughSpace(need->bytesNeeded, need->bytesFree) << "\n"
        << "sorvane-cli: nothing was done; " << kNoSpaceCheck << " starts the run anyway\n";
    return true;
}

// 0 when every file is in place and flushed; 1 when the run could not start; 2 when it ended
// with files left behind, was stopped, or its copies could not be flushed.
int RunJob(TransferMode mode, const Arguments& arguments, std::ostream& out, std::ostream& err) {
    const bool checkSpace = arguments.empty();
    if (!checkSpace && !(arguments.size() == 1 && arguments[0] == kNoSpaceCheck)) return kExitUsage;
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal(), mode);
    JobRunner runner(mode, reporter);
    StopOnSignals stopOnSignals(runner);
    const LoadResult loaded = runner.StartRun();
    // The runner has said that the scan found nothing; a scan stopped early ends as a stop.
    if (loaded == LoadResult::NoFiles && !runner.StopRequested()) return kExitFailure;
    if (loaded == LoadResult::Loaded && checkSpace && RefusedForSpace(runner, err))
        return kExitFailure;
    while (runner.RunNextFile() == JobRunner::StepResult::FileDone) {}
    reporter.ListLeftFiles(runner);
    if (runner.End() == JobRunner::RunEnd::NotStarted) return kExitFailure;
    return runner.Succeeded() ? kExitOk : kFilesLeftBehind;
}

}  // namespace

int RunPreviewCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal());
    // A preview does not know whether a copy or a move follows; it plans the same for both.
    JobRunner runner(TransferMode::Copy, reporter);
    PreviewPlan plan = runner.PlanPreview();
    reporter.EndBar();
    for (const PlanEntry& row : plan.rows)
        if (!row.targetPath.empty()) out << row.sourcePath << "\t" << row.targetPath << "\n";
    out << plan.ResultLine() << "\n";
    return plan.loaded == LoadResult::NoFolders ? kExitFailure : kExitOk;
}

int RunCopyCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return RunJob(TransferMode::Copy, arguments, out, err);
}

int RunMoveCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    return RunJob(TransferMode::Move, arguments, out, err);
}

}  // namespace sorvane::cli
