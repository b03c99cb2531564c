// sorvane-cli preview, copy and move: the arranging job from the stored settings, as the
// preview and progress windows run it.
#include <unistd.h>

#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ConsoleReporter.h"
#include "engine/JobRunner.h"

namespace sorvane::cli {
namespace {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int RunJob(TransferMode mode, std::ostream& out, std::ostream& err) {
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal());
    JobRunner runner(mode, reporter);
    LoadResult loaded = runner.StartRun();
    if (loaded == LoadResult::NoFiles) return kExitFailure;
    while (true) {
        switch (runner.RunNextFile()) {
            case JobRunner::StepResult::FileDone: break;
            case JobRunner::StepResult::Completed:
                if (loaded != LoadResult::Loaded) return kExitFailure;
                return runner.LeftBehindCount() > 0 ? kFilesLeftBehind : kExitOk;
        }
    }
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
    if (!arguments.empty()) return kExitUsage;
    return RunJob(TransferMode::Copy, out, err);
}

int RunMoveCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    return RunJob(TransferMode::Move, out, err);
}

}  // namespace sorvane::cli
