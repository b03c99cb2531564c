#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "settings/SettingNames.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane::testing {

using Strings = std::vector<std::string>;

// Everything a job shows, in the order it shows it.
class RecordingReporter : public JobReporter {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ReportScanned(int filesFound) override { scanned.push_back(filesFound); }
    void ShowPaths(const std::string& source, const std::string& target) override {
        paths.emplace_back(source, target);
    }
    void ShowRange(int fileCount) override { ranges.push_back(fileCount); }
    void ShowProgress(int done, int count) override {
        counters.push_back(std::to_string(done) + "/" + std::to_string(count));
    }
    void ShowCompletion(const std::string& line) override { completions.push_back(line); }
    void ShowLeftBehind(const std::string& line) override { leftBehind.push_back(line); }
    void ShowFolderProblem(const std::string& line) override { folderProblems.push_back(line); }
    void ReportPlanned(int fileCount, int planned) override {
        plannedReports.emplace_back(fileCount, planned);
    }
    void ReportFile(const FileReport& file) override { files.push_back(file); }

    Strings messages, counters, completions, leftBehind, folderProblems;
    std::vector<std::pair<std::string, std::string>> paths;
    std::vector<int> ranges, scanned;
    std::vector<std::pair<int, int>> plannedReports;
    std::vector<FileReport> files;
};

// A job whose stored input and output folders are "in" and "out" of a temporary folder, with a
// settings store of its own. Public, so that the table-driven tests' functions can prepare a
// case.
class JobFixture : public ::testing::Test {
public:
    JobFixture();

    void Set(const char* name, uint32_t number);
    void Set(const char* name, const std::string& text);

    std::string In(const std::string& relative = "") const { return Path("in", relative); }
    std::string Out(const std::string& relative = "") const { return Path("out", relative); }
    std::string Path(const std::string& top, const std::string& relative) const;

    void Jpeg(const std::string& relative, const TestPhoto& photo);
    // A file of the input folder with this content and last-write time.
    void FileAt(const std::string& relative, const std::string& content, int64_t lastWrite);
    // A file of the input folder last written on 2015-03-04: planned into another day's folder,
    // something else dated it.
    void OldFile(const std::string& relative, const std::string& content);
    // An old JPG of the input folder shot at dateTime ("YYYY:MM:DD hh:mm:ss") by a camera of
    // that model (none where empty); its path is its pixels, so no two such files are alike.
    void JpegAt(const std::string& relative, const std::string& dateTime,
                const std::string& model = "");
    void ChooseFileTypes(FileTypeChoice choice);

    // Runs a job the way the progress window does, one unit per step, to its end.
    JobRunner::StepResult RunToEnd(JobRunner& runner);
    PreviewPlan Preview();
    // The planned targets of a preview below the output folder, in plan order (files left
    // behind without a target are not among them).
    Strings PreviewTargets(int* collisions = nullptr);
    // The planned target of each source below the input folder, both relative to their folders.
    std::map<std::string, std::string> PreviewTargetsBySource();

    ScopedConfigHome config_;
    TempFolder temp_;
    std::vector<TmpfsMount> mounts_;  // unmounted before the folder goes
    RecordingReporter reporter_;
};

}  // namespace sorvane::testing
