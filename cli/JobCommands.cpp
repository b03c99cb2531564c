// sorvane-cli preview, copy and move: the arranging job from the stored settings, as the
// preview and progress windows run it.
#include <unistd.h>

#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ConsoleReporter.h"
#include "engine/JobRunner.h"
#include "engine/PreviewResult.h"

namespace sorvane::cli {
namespace {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int RunJob(bool moveMode, std::ostream& out, std::ostream& err) {
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal());
    JobRunner runner(moveMode, reporter);
    JobRunner::LoadResult loaded = runner.StartRun();
    if (loaded == JobRunner::LoadResult::NoFiles) return kExitFailure;
    while (true) {
        switch (runner.RunNextFile()) {
            case JobRunner::StepResult::FileDone: break;
            case JobRunner::StepResult::Refused: return kExitFailure;
            case JobRunner::StepResult::Completed:
                return loaded == JobRunner::LoadResult::Loaded ? kExitOk : kExitFailure;
        }
    }
}

}  // namespace

int RunPreviewCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    ConsoleReporter reporter(out, err, StandardErrorIsTerminal());
    JobRunner runner(false, reporter);
    runner.LoadJob(JobRunner::MessageOwner::Other);
    std::vector<PlanEntry> rows;
    int collisions = 0;
    runner.BuildPreview(rows, collisions);
    reporter.EndBar();
    for (const PlanEntry& row : rows) out << row.sourcePath << "\t" << row.targetPath << "\n";
    out << PreviewResultLine(collisions, rows.size()) << "\n";
    return kExitOk;
}

int RunCopyCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    return RunJob(false, out, err);
}

int RunMoveCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    return RunJob(true, out, err);
}

}  // namespace sorvane::cli
