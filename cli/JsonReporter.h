#pragma once

#include <array>
#include <iosfwd>

#include "cli/ConsoleReporter.h"
#include "cli/JsonLine.h"
#include "engine/FileReport.h"
#include "engine/JobModes.h"

namespace sorvane {
class LeftBehindTally;
struct PreviewPlan;
}  // namespace sorvane

namespace sorvane::cli {

// Shows a copy or move as JSON Lines on standard output: one object for each file as its unit
// ends, then the summary (WriteSummary). Messages and the progress bar stay on standard error as
// the console shows them; the completion and left-behind lines give way to the summary.
class JsonReporter : public ConsoleReporter {
public:
    JsonReporter(TransferMode mode, std::ostream& out, std::ostream& err, bool showBar);

    void ShowCompletion(const std::string& line) override;
    void ShowLeftBehind(const std::string& line) override;
    void ReportFile(const FileReport& file) override;

    // The last object: the files reported, how many went and how many stayed, and why.
    void WriteSummary(const LeftBehindTally& leftBehind);

    // One file's object. A run's files are copied, moved, already there or left behind (a name
    // another file holds is a reason to be left behind, "collision"); a preview's are planned,
    // already there, collisions or left behind. unit numbers a preview's units (0: not given).
    static JsonLine FileLine(const FileReport& file, TransferMode mode, bool executed,
                             int unit = 0);
    // A preview's objects: every row with its unit, then the summary of the counts that its
    // result line gives.
    static void WritePreview(const PreviewPlan& plan, std::ostream& out);

private:
    TransferMode mode_;
    std::ostream& out_;
    std::array<int, kFileStateCount> counts_{};
    int files_ = 0;
};

}  // namespace sorvane::cli
