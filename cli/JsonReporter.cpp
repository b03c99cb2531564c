/*
 * Turns a run's and a preview's file reports into JSON Lines objects on standard output, while the
 * ConsoleReporter base keeps messages and progress on standard error. During a run, ReportFile
 * counts each file by state and writes its object, and WriteSummary, called after the last file,
 * writes the counts with the tally's reasons. FileLine builds one file's object for both paths,
 * and WritePreview writes a preview's objects and summary without a reporter instance.
 */
#include "cli/JsonReporter.h"

#include <cstring>
#include <ostream>

#include "engine/LeftBehindTally.h"
#include "engine/PreviewPlan.h"
#include "platform/LocalTime.h"

namespace sorvane::cli {
namespace {

// Every reason a file is left behind, by its fixed word; a name held by another file is one.
const char* LeftReasonCode(FileState state) {
    // Every other left-behind state takes its word from ReasonCode.
    return state == FileState::Collision ? "collision" : ReasonCode(state);
}

// Folders of the input that could not be listed: their files are in no object and no count.
void AddUnreadableFolders(JsonLine& summary, int folders) {
    // The field is absent at zero, so it shows only when a folder failed.
    if (folders > 0) summary.Number("unreadable_folders", folders);
}

}  // namespace

JsonReporter::JsonReporter(TransferMode mode, std::ostream& out, std::ostream& err, bool showBar)
    : ConsoleReporter(out, err, showBar, mode), mode_(mode), out_(out) {}

// The bar is ended, but no completion line is written; the summary stands in for it.
void JsonReporter::ShowCompletion(const std::string&) { EndBar(); }

void JsonReporter::ReportUnreadableFolder(const std::string& path, int error) {
    ConsoleReporter::ReportUnreadableFolder(path, error);
    // The system's fixed name of the error ("EACCES", "EIO"), its number where it has none.
    const char* name = strerrorname_np(error);
    // Written besides the base's console message, so a folder that cannot be listed shows up on
    // both streams.
    JsonLine()
        .Text("folder", path)
        .Text("state", "unreadable")
        .Text("error", name ? name : std::to_string(error))
        .WriteTo(out_);
}

// The summary's "left" and "reasons" replace this line.
void JsonReporter::ShowLeftBehind(const std::string&) {}

void JsonReporter::ReportFile(const FileReport& file) {
    ConsoleReporter::ReportFile(file);
    ++files_;
    // Indexed by the state's enum value, which stays below kFileStateCount, the array's size.
    ++counts_[static_cast<size_t>(file.state)];
    // executed is true here, so a collision in a run reads "left" with reason "collision".
    FileLine(file, mode_, true).WriteTo(out_);
}

void JsonReporter::WriteSummary(const LeftBehindTally& leftBehind) {
    JsonLine reasons;
    // States are walked in enum order, so the reasons appear in that order, and only those with a
    // nonzero count appear.
    for (int state = 0; state < kFileStateCount; ++state) {
        const auto fileState = static_cast<FileState>(state);
        if (IsLeftBehind(fileState) && leftBehind.CountOf(fileState) > 0)
            reasons.Number(LeftReasonCode(fileState), leftBehind.CountOf(fileState));
    }
    JsonLine summary;
    // The placed count is named by StateCode for this run's mode.
    summary.Number("files", files_)
        .Number(StateCode(FileState::Placed, mode_), counts_[static_cast<size_t>(FileState::Placed)])
        .Number("already_there", counts_[static_cast<size_t>(FileState::AlreadyThere)])
        .Number("left", leftBehind.Total())
        .Object("reasons", reasons);
    AddUnreadableFolders(summary, leftBehind.UnreadableFolders());
    JsonLine().Object("summary", summary).WriteTo(out_);
}

JsonLine JsonReporter::FileLine(const FileReport& file, TransferMode mode, bool executed,
                                int unit) {
    JsonLine line;
    line.Text("source", file.source);
    line.TextOrNull("target", file.target.empty() ? std::nullopt
                                                  : std::optional<std::string>(file.target));
    line.TextOrNull("date", file.date ? std::optional<std::string>(IsoText(*file.date))
                                      : std::nullopt);
    line.TextOrNull("dated_by", file.datedBy == DatedBy::None
                                    ? std::nullopt
                                    : std::optional<std::string>(DatedByCode(file.datedBy)));
    // In a preview (executed false), a Collision keeps its own state word, while a run reports it
    // as left; every other left-behind state is "left" in both.
    const bool left = IsLeftBehind(file.state) && (executed || file.state != FileState::Collision);
    line.Text("state", left ? "left" : StateCode(file.state, mode));
    if (left) line.Text("reason", LeftReasonCode(file.state));
    if (file.state == FileState::AlreadyThere) line.Text("match", file.match);
    // Runs pass the default 0, so their objects carry no unit.
    if (unit > 0) line.Number("unit", unit);
    return line;
}

void JsonReporter::WritePreview(const PreviewPlan& plan, std::ostream& out) {
    const PlanTable& rows = plan.rows;
    int unit = 0, planned = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        // Each row that is not a member opens a new unit, and members share the number of the row
        // before them: places start, member, member, start give units 1, 1, 1, 2.
        if (rows.PlaceOf(row) != UnitPlace::Member) ++unit;
        if (rows.State(row) == FileState::Planned) ++planned;
        // A preview plans the same for a copy and a move.
        FileLine(rows.Report(row), TransferMode::Copy, false, unit).WriteTo(out);
    }
    JsonLine summary;
    summary.Number("files", static_cast<int64_t>(rows.size()))
        .Number("planned", planned)
        .Number("already_there", plan.alreadyThereCount)
        .Number("collisions", plan.collisionCount)
        .Number("left", plan.unreadableCount);
    AddUnreadableFolders(summary, plan.unreadableFolderCount);
    JsonLine().Object("summary", summary).WriteTo(out);
}

}  // namespace sorvane::cli
