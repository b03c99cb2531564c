#pragma once

#include <string>

#include "engine/FileReport.h"

namespace sorvane {

// What a running job shows. The progress window, the preview, the command line and the tests
// each override what they show; every other report goes nowhere. The engine never shows
// anything itself. Calls come one at a time from the thread that runs that part of the job
// (the progress window scans on a thread of its own, then runs the files on its own thread).
class JobReporter {
public:
    virtual ~JobReporter() = default;

    // A message box with an OK button, owned by the window at hand.
    virtual void ShowMessage(const std::string& /*text*/) {}
    // While the input is scanned: the files found so far, after each one.
    virtual void ReportScanned(int /*filesFound*/) {}
    // While the input is scanned: a folder whose files are left out because it could not be
    // listed, and the system's error (errno) why.
    virtual void ReportUnreadableFolder(const std::string& /*path*/, int /*error*/) {}
    // The progress bar's range, set once the input is scanned (fileCount files).
    virtual void ShowRange(int /*fileCount*/) {}
    // The source and target of the file about to be copied or moved.
    virtual void ShowPaths(const std::string& /*source*/, const std::string& /*target*/) {}
    // After each file of an executing run: the bar's position and the "%d/%d" counter.
    virtual void ShowProgress(int /*filesDone*/, int /*fileCount*/) {}
    // The completion line of an executing run.
    virtual void ShowCompletion(const std::string& /*line*/) {}
    // After the completion line, only when files were not copied or moved: how many and why.
    virtual void ShowLeftBehind(const std::string& /*line*/) {}
    // As an executing run goes on: a target folder it could not make, or a link where one should
    // be, named once with why; its files are left behind and reported so.
    virtual void ShowFolderProblem(const std::string& /*line*/) {}
    // Each file of an executing run as its unit ends, in plan order, before the progress moves
    // on: where it went or why it stayed, and how it was dated.
    virtual void ReportFile(const FileReport& /*file*/) {}
    // After each unit a preview plans: the files planned so far, all of a unit's at once.
    virtual void ReportPlanned(int /*fileCount*/, int /*planned*/) {}
};

}  // namespace sorvane
