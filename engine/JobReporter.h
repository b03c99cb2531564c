#pragma once

#include <string>

namespace sorvane {

// What a running job shows. The progress window, the preview, the command line and the tests
// each implement it; the engine never shows anything itself. Every call comes from the thread
// that runs the job.
class JobReporter {
public:
    virtual ~JobReporter() = default;

    // A message box with an OK button, owned by the window at hand.
    virtual void ShowMessage(const std::string& text) = 0;
    // The source and target of the file about to be copied or moved.
    virtual void ShowPaths(const std::string& source, const std::string& target) = 0;
    // The progress bar's range, set once the input is scanned (fileCount files).
    virtual void ShowRange(int fileCount) = 0;
    // After each file of an executing run: the bar's position and the "%d/%d" counter.
    virtual void ShowProgress(int filesDone, int fileCount) = 0;
    // The completion line of an executing run.
    virtual void ShowCompletion(const std::string& line) = 0;
    // After each file a preview plans (planned counts from 1).
    virtual void ReportPlanned(int fileCount, int planned) = 0;
};

}  // namespace sorvane
