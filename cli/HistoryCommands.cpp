// sorvane-cli history and undo: the runs of the history, and undoing one of them.
#include <unistd.h>

#include <charconv>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ConsoleReporter.h"
#include "engine/Messages.h"
#include "engine/PathUndoFileOps.h"
#include "engine/RunHistory.h"
#include "engine/RunUndo.h"

namespace sorvane::cli {
namespace {

std::unique_ptr<RunHistory> OpenHistory(std::ostream& err) {
    auto opened = RunHistory::Open();
    if (auto* error = std::get_if<HistoryError>(&opened)) {
        err << messages::HistoryUnreadableLine(*error) << "\n";
        return nullptr;
    }
    return std::move(std::get<0>(opened));
}

std::optional<int64_t> RunNumber(const std::string& text) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0)
        return std::nullopt;
    return number;
}

}  // namespace

int RunHistoryCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) return kExitUsage;
    std::unique_ptr<RunHistory> history = OpenHistory(err);
    if (!history) return kExitFailure;
    for (const RunSummary& run : history->Runs()) out << messages::HistoryLine(run) << "\n";
    return kExitOk;
}

int RunUndoCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() > 1) return kExitUsage;
    std::optional<int64_t> run;
    if (!arguments.empty() && !(run = RunNumber(arguments[0]))) return kExitUsage;
    std::unique_ptr<RunHistory> history = OpenHistory(err);
    if (!history) return kExitFailure;

    ConsoleReporter reporter(out, err, isatty(STDERR_FILENO) == 1);
    PathUndoFileOps files;
    const UndoReport report = RunUndo(*history, files, reporter).Undo(run);
    reporter.EndBar();
    for (const KeptFile& kept : report.kept) err << messages::KeptFileLine(kept) << "\n";
    switch (report.status) {
        case UndoStatus::Undone: out << messages::UndoEndLine(report) << "\n"; return kExitOk;
        case UndoStatus::SomethingKept:
            out << messages::UndoEndLine(report) << "\n";
            return kFilesLeftBehind;
        default: err << messages::UndoEndLine(report) << "\n"; return kExitFailure;
    }
}

}  // namespace sorvane::cli
