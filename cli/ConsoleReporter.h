#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/JobModes.h"
#include "engine/JobReporter.h"
#include "engine/ReportPacer.h"

namespace sorvane {
class JobRunner;
}

namespace sorvane::cli {

// Shows a job on the terminal: messages, each folder and file that cannot be read with its path
// and why, and the target folders a run could not make, on standard error; when standard error
// is a terminal, the count of files found while the input is scanned, then a progress bar, on
// it; and the line that says how the run ended, with the line of files left behind, on standard
// output. The files a run left behind are listed on standard error once it has ended
// (ListLeftFiles).
class ConsoleReporter : public JobReporter {
public:
    ConsoleReporter(std::ostream& out, std::ostream& err, bool showBar,
                    TransferMode mode = TransferMode::Copy);

    // Shortest time between two counts of the files found.
    static constexpr std::chrono::milliseconds kScanReportSpacing{50};

    void ShowMessage(const std::string& text) override;
    void ReportScanned(int filesFound) override;
    void ReportUnreadableFolder(const std::string& path, int error) override;
    void ShowRange(int fileCount) override;
    void ShowProgress(int filesDone, int fileCount) override;
    void ShowCompletion(const std::string& line) override;
    void ShowLeftBehind(const std::string& line) override;
    void ShowFolderProblem(const std::string& line) override;
    void ReportPlanned(int fileCount, int planned) override;
    void ReportFile(const FileReport& file) override;

    // Ends the progress bar's line, if one is shown.
    void EndBar();
    // One line for each file the ended run left behind: why, where it is, where it was to go.
    void ListLeftFiles(const JobRunner& runner);

private:
    void DrawBar(int done, int count);

    std::ostream& out_;
    std::ostream& err_;
    bool showBar_;
    TransferMode mode_;
    std::vector<std::string> leftFiles_;  // each as its line
    bool barShown_ = false;
    bool scanLineShown_ = false;  // the count of files found stands on the bar's line
    ReportPacer scanPacer_{kScanReportSpacing};
};

}  // namespace sorvane::cli
