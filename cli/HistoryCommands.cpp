// sorvane-cli history and undo: the runs of the history, and undoing one of them.
#include <unistd.h>

#include <charconv>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/ConsoleReporter.h"
#include "cli/JsonLine.h"
#include "cli/TerminalText.h"
#include "engine/Messages.h"
#include "engine/DiskUndoFileOps.h"
#include "engine/RunHistory.h"
#include "engine/RunUndo.h"
#include "platform/LocalTime.h"

namespace sorvane::cli {
namespace {

// The variant holds either the opened history or a HistoryError; for an error, the reason is
// printed and null is returned.
std::unique_ptr<RunHistory> OpenHistory(std::ostream& err) {
    auto opened = RunHistory::Open();
    if (auto* error = std::get_if<HistoryError>(&opened)) {
        err << TerminalSafeLines(messages::HistoryUnreadableLine(*error)) << "\n";
        return nullptr;
    }
    return std::move(std::get<0>(opened));
}

// Accepts only a whole decimal number above zero: "12" gives 12, while "12x", "-3", "+3", "0" and
// "" give nothing.
std::optional<int64_t> RunNumber(const std::string& text) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number <= 0)
        return std::nullopt;
    return number;
}

// A time of the history as JSON gives it: local wall-clock time, as the file dates are.
std::optional<std::string> IsoTime(int64_t ns) {
    // The nanosecond count is cut to whole seconds, so any fraction is dropped. A time the local
    // conversion cannot give becomes JSON null.
    const std::optional<LocalDateTime> local = ToLocalDateTime(ns / 1000000000);
    return local ? std::optional(IsoText(*local)) : std::nullopt;
}

void WriteRunJson(const RunSummary& run, std::ostream& out) {
    JsonLine line;
    line.Number("id", run.id)
        .TextOrNull("started", IsoTime(run.startedNs))
        .TextOrNull("ended", run.endedNs ? IsoTime(*run.endedNs) : std::nullopt)
        .Text("mode", run.mode == TransferMode::Move ? "move" : "copy")
        .Text("input", run.inputFolder)
        .Text("output", run.outputFolder)
        .Number("placed", run.placed)
        .Number("already_there", run.alreadyThere);
    // The "left" key is written every time, as a number or as null, so each run's line carries the
    // same keys.
    if (run.leftBehind)
        line.Number("left", *run.leftBehind);
    else
        line.TextOrNull("left", std::nullopt);  // a run killed, or still going
    line.Bool("running", run.running).Bool("undone", run.undone).WriteTo(out);
}

// The history's line of a run, its folders as the terminal may show them.
std::string TerminalLine(RunSummary run) {
    // The run is taken by value, so its folders are made terminal-safe without changing the
    // caller's summary.
    run.inputFolder = TerminalSafe(run.inputFolder);
    run.outputFolder = TerminalSafe(run.outputFolder);
    return messages::HistoryLine(run);
}

std::string TerminalLine(KeptFile kept) {
    kept.path = TerminalSafe(kept.path);
    return messages::KeptFileLine(kept);
}

}  // namespace

int RunHistoryCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    // The only argument accepted is a lone "--json"; anything else returns kExitUsage, so the
    // usage text follows.
    const bool json = arguments.size() == 1 && arguments[0] == "--json";
    if (!arguments.empty() && !json) return kExitUsage;
    std::unique_ptr<RunHistory> history = OpenHistory(err);
    if (!history) return kExitFailure;
    for (const RunSummary& run : history->Runs()) {
        if (json)
            WriteRunJson(run, out);
        else
            out << TerminalLine(run) << "\n";
    }
    return kExitOk;
}

int RunUndoCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() > 1) return kExitUsage;
    std::optional<int64_t> run;
    // With no argument, run stays empty and Undo takes the newest run not undone yet; a given
    // argument must parse as a run number.
    if (!arguments.empty() && !(run = RunNumber(arguments[0]))) return kExitUsage;
    std::unique_ptr<RunHistory> history = OpenHistory(err);
    if (!history) return kExitFailure;

    // The progress bar is drawn only when standard error is a terminal.
    ConsoleReporter reporter(out, err, isatty(STDERR_FILENO) == 1);
    DiskUndoFileOps files;
    const UndoReport report = RunUndo(*history, files, reporter).Undo(run);
    // The bar's line is ended first so that the kept files start on lines of their own.
    reporter.EndBar();
    for (const KeptFile& kept : report.kept) err << TerminalLine(kept) << "\n";
    // An undo that kept files returns kFilesLeftBehind, so RunCommandLine exits with 2 and no
    // usage text. Any status other than Undone or SomethingKept puts its line on err and fails.
    switch (report.status) {
        case UndoStatus::Undone: out << messages::UndoEndLine(report) << "\n"; return kExitOk;
        case UndoStatus::SomethingKept:
            out << messages::UndoEndLine(report) << "\n";
            return kFilesLeftBehind;
        default: err << messages::UndoEndLine(report) << "\n"; return kExitFailure;
    }
}

}  // namespace sorvane::cli
