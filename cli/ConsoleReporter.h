#pragma once

#include <iosfwd>
#include <string>

#include "engine/JobReporter.h"

namespace sorvane::cli {

// Shows a job on the terminal: messages on standard error, a progress bar on standard error when
// it is a terminal, and the completion line, with the line of files left behind, on standard
// output.
class ConsoleReporter : public JobReporter {
public:
    ConsoleReporter(std::ostream& out, std::ostream& err, bool showBar);

    void ShowMessage(const std::string& text) override;
    void ShowRange(int fileCount) override;
    void ShowProgress(int filesDone, int fileCount) override;
    void ShowCompletion(const std::string& line) override;
    void ShowLeftBehind(const std::string& line) override;
    void ReportPlanned(int fileCount, int planned) override;

    // Ends the progress bar's line, if one is shown.
    void EndBar();

private:
    void DrawBar(int done, int count);

    std::ostream& out_;
    std::ostream& err_;
    bool showBar_;
    bool barShown_ = false;
};

}  // namespace sorvane::cli
