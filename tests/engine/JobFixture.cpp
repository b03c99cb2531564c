/*
 * Definitions of the job fixture: the constructor stores the temporary "in" and "out" folders as
 * the job's input and output settings, the file helpers write into the input folder with a given
 * or fixed last-write time, and the run and preview helpers drive a JobRunner. Preview plans as a
 * copy and reports to the fixture's own reporter_, so its events add to those of any run in the
 * same test.
 */
#include "tests/engine/JobFixture.h"

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::testing {

JobFixture::JobFixture() {
    Set(setting::kInputDirectory, In());
    Set(setting::kOutputDirectory, Out());
}

void JobFixture::Set(const char* name, uint32_t number) {
    SettingsStore().WriteDword(name, number);
}

void JobFixture::Set(const char* name, const std::string& text) {
    SettingsStore().WriteString(name, text);
}

std::string JobFixture::Path(const std::string& top, const std::string& relative) const {
    // An empty relative gives the top folder itself, with no trailing slash; this is why the
    // substr calls below add 1 to skip the separator.
    return relative.empty() ? temp_ / top : temp_ / (top + "/" + relative);
}

void JobFixture::Jpeg(const std::string& relative, const TestPhoto& photo) {
    WriteJpeg(In(relative), photo);
}

void JobFixture::FileAt(const std::string& relative, const std::string& content,
                        int64_t lastWrite) {
    WriteFile(In(relative), content);
    SetLastWriteTime(In(relative), lastWrite);
}

void JobFixture::OldFile(const std::string& relative, const std::string& content) {
    FileAt(relative, content, LocalTime(2015, 3, 4));
}

void JobFixture::JpegAt(const std::string& relative, const std::string& dateTime,
                        const std::string& model) {
    TestPhoto photo = Photo(dateTime, relative);
    photo.model = model;
    OldFile(relative, JpegBytes(photo));
}

void JobFixture::ChooseFileTypes(FileTypeChoice choice) {
    Set(setting::kSearchAllType, static_cast<uint32_t>(choice));
}

JobRunner::StepResult JobFixture::RunToEnd(JobRunner& runner) {
    runner.StartRun();
    JobRunner::StepResult result;
    // Each RunNextFile handles one unit; the first result other than FileDone ends the loop and is
    // returned.
    while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
    return result;
}

PreviewPlan JobFixture::Preview() {
    JobRunner runner(TransferMode::Copy, reporter_);
    return runner.PlanPreview();
}

Strings JobFixture::PreviewTargets(int* collisions) {
    PreviewPlan plan = Preview();
    EXPECT_TRUE(plan.complete);
    if (collisions) *collisions = plan.collisionCount;
    Strings targets;
    for (const PlanEntry& row : plan.rows)
        if (!row.targetPath.empty()) targets.push_back(row.targetPath.substr(Out().size() + 1));
    return targets;
}

std::map<std::string, std::string> JobFixture::PreviewTargetsBySource() {
    PreviewPlan plan = Preview();
    EXPECT_TRUE(plan.complete);
    std::map<std::string, std::string> targets;
    for (const PlanEntry& row : plan.rows)
        if (!row.targetPath.empty())
            targets[row.sourcePath.substr(In().size() + 1)] = row.targetPath.substr(Out().size() + 1);
    return targets;
}

}  // namespace sorvane::testing
