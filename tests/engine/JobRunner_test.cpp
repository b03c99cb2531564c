#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/InputScan.h"
#include "engine/JobReporter.h"
#include "engine/JobRunner.h"
#include "engine/PreviewResult.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::TestPhoto;
using Tree = testing::FileTree;

// Everything a job shows, in the order it shows it.
class RecordingReporter : public JobReporter {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowPaths(const std::string& source, const std::string& target) override {
        paths.emplace_back(source, target);
    }
    void ShowRange(int fileCount) override { ranges.push_back(fileCount); }
    void ShowProgress(int done, int count) override {
        counters.push_back(std::to_string(done) + "/" + std::to_string(count));
    }
    void ShowCompletion(const std::string& line) override { completions.push_back(line); }
    void ReportPlanned(int fileCount, int planned) override {
        plannedReports.emplace_back(fileCount, planned);
    }

    std::vector<std::string> messages, counters, completions;
    std::vector<std::pair<std::string, std::string>> paths;
    std::vector<int> ranges;
    std::vector<std::pair<int, int>> plannedReports;
};

TestPhoto Photo(const std::string& dateTime, const std::string& pixels) {
    TestPhoto photo;
    photo.dateTimeOriginal = dateTime;
    photo.pixels = pixels;
    return photo;
}

std::vector<std::string> FoldersBelow(const std::string& folder) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory())
            folders.push_back(entry.path().lexically_relative(folder).string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

class JobRunnerTest : public ::testing::Test {
protected:
    JobRunnerTest() {
        Set(setting::kInputDirectory, In());
        Set(setting::kOutputDirectory, Out());
    }

    void Set(const char* name, uint32_t number) { SettingsStore().WriteDword(name, number); }
    void Set(const char* name, const std::string& text) { SettingsStore().WriteString(name, text); }

    std::string In(const std::string& relative = "") const { return Path("in", relative); }
    std::string Out(const std::string& relative = "") const { return Path("out", relative); }
    std::string Path(const std::string& top, const std::string& relative) const {
        return relative.empty() ? temp_ / top : temp_ / (top + "/" + relative);
    }

    void Jpeg(const std::string& relative, const TestPhoto& photo) {
        testing::WriteJpeg(In(relative), photo);
    }
    void FileAt(const std::string& relative, const std::string& content, int64_t lastWrite) {
        testing::WriteFile(In(relative), content);
        testing::SetLastWriteTime(In(relative), lastWrite);
    }

    // Runs a job the way the progress window does, one file per step, to its end.
    JobRunner::StepResult RunToEnd(JobRunner& runner) {
        runner.StartRun();
        JobRunner::StepResult result;
        while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
        return result;
    }

    // The planned targets of a preview below the output folder.
    std::vector<std::string> PreviewTargets(int* collisions = nullptr) {
        JobRunner runner(false, reporter_);
        runner.LoadJob(JobRunner::MessageOwner::Other);
        std::vector<PlanEntry> rows;
        int collisionCount = -1;
        EXPECT_TRUE(runner.BuildPreview(rows, collisionCount));
        if (collisions) *collisions = collisionCount;
        std::vector<std::string> targets;
        for (const PlanEntry& row : rows)
            targets.push_back(row.targetPath.substr(Out().size() + 1));
        return targets;
    }

    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
    RecordingReporter reporter_;
};

TEST_F(JobRunnerTest, CopyRunArrangesTheTreeByteForByte) {
    Jpeg("2017/IMG_0001.JPG", Photo("2017:06:25 10:30:00", "one"));
    Jpeg("2017/sub/IMG_0002.jpg", Photo("2017:06:26 23:59:59", "two"));
    FileAt("scan.png", "png bytes", LocalTime(2016, 1, 2, 8, 0));
    FileAt("noexif.JPG", "not a picture", LocalTime(2015, 3, 4, 9, 15));
    fs::create_directories(In("corpus"));
    fs::copy_file(testing::CorpusDir() + "/jpg/Canon_40D.jpg", In("corpus/Canon_40D.jpg"));
    fs::copy_file(testing::CorpusDir() + "/jpg/Nikon_D70.jpg", In("corpus/Nikon_D70.jpg"));
    fs::create_directories(In("empty"));  // stays: empty folders are removed only when asked
    Set(setting::kSearchAllType, 1u);
    Set(setting::kAddWeekday, 1u);
    Set(setting::kAddShootTime, 1u);
    Tree input = testing::ReadTree(In());

    JobRunner runner(false, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);

    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{
                  {"2017-06-25(일)/IMG_0001(10시30분).JPG", input["2017/IMG_0001.JPG"]},
                  {"2017-06-26(월)/IMG_0002(23시59분).jpg", input["2017/sub/IMG_0002.jpg"]},
                  {"2016-01-02(토)/scan.png", "png bytes"},
                  {"2015-03-04(수)/noexif.JPG", "not a picture"},
                  {"2008-05-30(금)/Canon_40D(15시56분).jpg", input["corpus/Canon_40D.jpg"]},
                  {"2008-03-15(토)/Nikon_D70(09시52분).jpg", input["corpus/Nikon_D70.jpg"]},
              }));
    EXPECT_EQ(testing::ReadTree(In()), input);
    EXPECT_TRUE(fs::is_directory(In("empty")));
    EXPECT_EQ(reporter_.ranges, std::vector<int>{6});
    EXPECT_EQ(reporter_.counters,
              (std::vector<std::string>{"1/6", "2/6", "3/6", "4/6", "5/6", "6/6"}));
    EXPECT_EQ(reporter_.completions,
              std::vector<std::string>{"모든 작업(총 6건)이 완료되었습니다."});
    EXPECT_TRUE(reporter_.messages.empty());
    // Each file's source and target are shown before it is copied.
    std::vector<std::string> shownTargets;
    for (const auto& [source, target] : reporter_.paths) {
        EXPECT_EQ(testing::ReadFile(source), testing::ReadFile(target)) << source;
        shownTargets.push_back(target);
    }
    EXPECT_EQ(shownTargets.size(), 6u);
}

TEST_F(JobRunnerTest, MoveRunLeavesTheSecondOfCollidingFilesAndLosesNothing) {
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "from a"));
    Jpeg("b/IMG_1.JPG", Photo("2017:06:25 11:00:00", "from b"));
    Jpeg("c/IMG_2.JPG", Photo("2017:06:25 12:00:00", "from c"));
    Set(setting::kDeleteEmptyDirectory, 1u);
    Tree input = testing::ReadTree(In());

    JobRunner runner(true, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    std::vector<std::string> collidingFolders;  // in scan order
    for (const auto& [source, target] : reporter_.paths)
        if (fs::path(source).filename() == "IMG_1.JPG")
            collidingFolders.push_back(fs::path(source).parent_path().filename());
    ASSERT_EQ(collidingFolders.size(), 2u);
    const std::string first = collidingFolders[0] + "/IMG_1.JPG",
                      second = collidingFolders[1] + "/IMG_1.JPG";

    // The first in scan order got the name; the other stayed where it was, and so did its folder,
    // while the emptied folders are gone.
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.JPG", input[first]},
                                              {"2017-06-25/IMG_2.JPG", input["c/IMG_2.JPG"]}}));
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{second, input[second]}}));
    EXPECT_EQ(FoldersBelow(In()), std::vector<std::string>{collidingFolders[1]});
}

TEST_F(JobRunnerTest, CopyRunRemovesEmptyFoldersWhenAsked) {
    fs::create_directories(In("empty/deeper"));
    testing::WriteFile(In("hiddenonly/.desktop.ini"), "x");
    Jpeg("photos/a.JPG", Photo("2017:06:25 10:30:00", "a"));
    Set(setting::kDeleteEmptyDirectory, 1u);
    JobRunner runner(false, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(FoldersBelow(In()), (std::vector<std::string>{"hiddenonly", "photos"}));
    EXPECT_TRUE(fs::is_directory(In()));
    EXPECT_EQ(testing::ReadTree(Out()).size(), 1u);
}

TEST_F(JobRunnerTest, MissingFoldersAreReportedToEveryOwnerAndCompleteWithNothing) {
    Set(setting::kOutputDirectory, "");
    for (auto owner : {JobRunner::MessageOwner::RunWindow, JobRunner::MessageOwner::Other}) {
        RecordingReporter reporter;
        JobRunner runner(false, reporter);
        EXPECT_EQ(runner.LoadJob(owner), JobRunner::LoadResult::NoFolders);
        EXPECT_EQ(reporter.messages, std::vector<std::string>{JobRunner::kNoFoldersMessage});
        EXPECT_EQ(runner.Job(), nullptr);
    }
    JobRunner runner(false, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(reporter_.completions,
              std::vector<std::string>{"모든 작업(총 0건)이 완료되었습니다."});
    EXPECT_EQ(std::string(JobRunner::kNoFoldersMessage), "입력 또는 출력 디렉토리가 이상합니다");
}

TEST_F(JobRunnerTest, EmptyScanIsToldOnlyByTheRunWindow) {
    testing::WriteFile(In("note.txt"), "not a JPG");
    RecordingReporter window, preview;
    JobRunner windowRunner(false, window), previewRunner(false, preview);
    EXPECT_EQ(windowRunner.LoadJob(JobRunner::MessageOwner::RunWindow),
              JobRunner::LoadResult::NoFiles);
    EXPECT_EQ(previewRunner.LoadJob(JobRunner::MessageOwner::Other),
              JobRunner::LoadResult::NoFiles);
    EXPECT_EQ(window.messages,
              std::vector<std::string>{
                  "설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !"});
    EXPECT_TRUE(preview.messages.empty());
    EXPECT_EQ(windowRunner.Job(), nullptr);
    uint32_t error = 0;
    EXPECT_EQ(windowRunner.PlanFile(In("note.txt"), false, error), "");
}

TEST_F(JobRunnerTest, UnreadableJpgCountsButIsNotPlanned) {
    for (int i = 0; i < 10; ++i)
        Jpeg("IMG_" + std::to_string(i) + ".JPG", Photo("2017:06:25 10:30:00", std::to_string(i)));
    JobRunner runner(false, reporter_);
    runner.StartRun();
    fs::remove(In("IMG_4.JPG"));  // gone between the scan and its turn
    JobRunner::StepResult result;
    while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
    EXPECT_EQ(result, JobRunner::StepResult::Completed);
    EXPECT_EQ(reporter_.counters.back(), "10/10");
    EXPECT_EQ(reporter_.completions,
              std::vector<std::string>{"모든 작업(총 10건)이 완료되었습니다."});
    EXPECT_EQ(testing::ReadTree(Out()).size(), 9u);
    EXPECT_EQ(testing::ReadTree(Out()).count("2017-06-25/IMG_4.JPG"), 0u);
}

TEST_F(JobRunnerTest, RefusedFolderCreationEndsTheRun) {
    fs::create_directories(temp_ / "locked");
    testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(temp_ / "locked");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    Set(setting::kOutputDirectory, temp_ / "locked/out");
    for (const char* name : {"a.JPG", "b.JPG", "c.JPG"})
        Jpeg(name, Photo("2017:06:25 10:30:00", name));
    Tree input = testing::ReadTree(In());
    for (bool moveMode : {false, true}) {
        RecordingReporter reporter;
        JobRunner runner(moveMode, reporter);
        runner.StartRun();
        EXPECT_EQ(runner.RunNextFile(), JobRunner::StepResult::Refused);
        EXPECT_EQ(reporter.messages,
                  std::vector<std::string>{"파일 생성에 실패했습니다. 관리자 권한이 필요한 "
                                           "디렉토리는 출력 디렉토리로 지정하지 마세요!"});
        EXPECT_EQ(runner.NextIndex(), 0u);
        EXPECT_TRUE(reporter.completions.empty());
        EXPECT_TRUE(reporter.counters.empty());
        EXPECT_EQ(runner.Job()->ErrorCode(), 5u);
    }
    EXPECT_EQ(testing::ReadTree(In()), input);
}

TEST_F(JobRunnerTest, TickIntervalSpreadsHalfASecondOverTheFiles) {
    Set(setting::kSearchAllType, 1u);
    int made = 0;
    for (auto [fileCount, interval] :
         {std::pair{1, 500u}, {2, 250u}, {3, 166u}, {500, 1u}, {600, 0u}}) {
        for (; made < fileCount; ++made) testing::WriteFile(In("f" + std::to_string(made)), "");
        JobRunner runner(false, reporter_);
        runner.LoadJob(JobRunner::MessageOwner::RunWindow);
        EXPECT_EQ(runner.TickInterval(), interval) << fileCount << " files";
    }
}

TEST_F(JobRunnerTest, PreviewPlansWhatTheRunDoesAndTouchesNothing) {
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("b/IMG_1.JPG", Photo("2017:06:25 10:30:00", "b"));
    Jpeg("c/IMG_1.JPG", Photo("2017:06:25 10:30:00", "c"));
    Jpeg("d/IMG_9.JPG", Photo("2017:06:26 10:30:00", "d"));
    Tree input = testing::ReadTree(In());
    int collisions = -1;
    std::vector<std::string> targets = PreviewTargets(&collisions);
    EXPECT_EQ(collisions, 2);
    std::vector<std::string> sorted = targets;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"2017-06-25/IMG_1.JPG", "2017-06-25/IMG_1.JPG",
                                                "2017-06-25/IMG_1.JPG", "2017-06-26/IMG_9.JPG"}));
    EXPECT_EQ(reporter_.plannedReports,
              (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {4, 3}, {4, 4}}));
    EXPECT_FALSE(testing::Exists(Out()));
    EXPECT_EQ(testing::ReadTree(In()), input);

    RecordingReporter runReporter;
    JobRunner runner(false, runReporter);
    RunToEnd(runner);
    std::vector<std::string> runTargets;
    for (const auto& [source, target] : runReporter.paths)
        runTargets.push_back(target.substr(Out().size() + 1));
    EXPECT_EQ(runTargets, targets);
}

TEST_F(JobRunnerTest, FoldersTypedWithAClosingSlashGiveTheSamePaths) {
    Jpeg("a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Set(setting::kInputDirectory, In() + "/");
    Set(setting::kOutputDirectory, Out() + "//");
    JobRunner runner(false, reporter_);
    runner.LoadJob(JobRunner::MessageOwner::Other);
    EXPECT_EQ(runner.Files(), std::vector<std::string>{In("a/IMG_1.JPG")});
    std::vector<PlanEntry> rows;
    int collisions = 0;
    runner.BuildPreview(rows, collisions);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].targetPath, Out("2017-06-25/IMG_1.JPG"));
}

TEST_F(JobRunnerTest, NamesThatAreNotUtf8AreMovedByteForByte) {
    Set(setting::kSearchAllType, 1u);
    const std::string name = "caf\xE9 \xFF.png";  // Latin-1 bytes, not UTF-8
    FileAt(name, "bytes", LocalTime(2017, 6, 25));
    JobRunner runner(true, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/" + name, "bytes"}}));
    EXPECT_TRUE(testing::ReadTree(In()).empty());
}

TEST_F(JobRunnerTest, StoppedPreviewPlansNoFurther) {
    Jpeg("IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("IMG_2.JPG", Photo("2017:06:25 10:30:00", "b"));
    JobRunner runner(false, reporter_);
    runner.LoadJob(JobRunner::MessageOwner::Other);
    runner.RequestStop();  // the preview window closed
    std::vector<PlanEntry> rows;
    int collisions = 0;
    EXPECT_FALSE(runner.BuildPreview(rows, collisions));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(reporter_.plannedReports.empty());
}

TEST_F(JobRunnerTest, PreviewResultLines) {
    EXPECT_EQ(PreviewResultLine(2, 5),
              "2개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!");
    EXPECT_EQ(PreviewResultLine(1, 2),
              "1개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!");
    EXPECT_EQ(PreviewResultLine(0, 3),
              "모든 파일이 중복없이 설정한 규칙대로 재배치될 수 있습니다. '이동/복사'를 눌러 "
              "작업을 시작하세요. ");
    EXPECT_EQ(PreviewResultLine(0, 0), "현재 설정 조건에서 검색된 파일이 하나도 없습니다");
}

TEST_F(JobRunnerTest, ShootingTimeIsUsedOnlyWhenCompleteAndPlausible) {
    const std::string lastWriteFolder = "2015-03-04";
    struct Case {
        std::string dateTime, expectedFolder;
    } cases[] = {
        {"2017:06:25 10:30:00", "2017-06-25"},    {"1997:01:01 00:00:00", "1997-01-01"},
        {"2017:02:31 12:00:00", "2017-02-31"},    {"3000:12:31 23:59:59", "3000-12-31"},
        {"1996:12:31 23:59:59", lastWriteFolder}, {"2017:13:01 00:00:00", lastWriteFolder},
        {"2017:06:00 00:00:00", lastWriteFolder}, {"2017:06:32 00:00:00", lastWriteFolder},
        {"2017:06:25 10:30", lastWriteFolder},    {"", lastWriteFolder},
        {"2017:06:25 24:00:00", lastWriteFolder}, {"2017:06:25 10:60:00", lastWriteFolder},
        {"2017:06:25 10:30:60", lastWriteFolder}, {"3001:01:01 00:00:00", lastWriteFolder},
        {"2017-06-25 10:30:00", lastWriteFolder}, {"2017:06:25 10:30:0x", lastWriteFolder},
    };
    for (const Case& c : cases) {
        fs::remove_all(In());
        testing::WriteJpeg(In("IMG.JPG"), Photo(c.dateTime, "x"));
        testing::SetLastWriteTime(In("IMG.JPG"), LocalTime(2015, 3, 4));
        EXPECT_EQ(PreviewTargets(), std::vector<std::string>{c.expectedFolder + "/IMG.JPG"})
            << "'" << c.dateTime << "'";
    }
}

TEST_F(JobRunnerTest, OnlyJpgNamesAreReadForTheirShootingTime) {
    Set(setting::kSearchAllType, 1u);
    testing::WriteJpeg(In("IMG_1.JPEG"), Photo("2017:06:25 10:30:00", "x"));
    testing::SetLastWriteTime(In("IMG_1.JPEG"), LocalTime(2015, 3, 4));
    testing::WriteJpeg(In("IMG_2.jPg"), Photo("2017:06:25 10:30:00", "y"));
    std::vector<std::string> targets = PreviewTargets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"2015-03-04/IMG_1.JPEG", "2017-06-25/IMG_2.jPg"}));
}

TEST_F(JobRunnerTest, LastWriteTimeBefore1900PlansIntoTheOutputFolder) {
    Set(setting::kSearchAllType, 1u);
    Set(setting::kFolderCreateOption, 5u);
    // Many disk file systems store no time before 1901; a tmpfs does.
    fs::create_directories(In());
    testing::TmpfsMount mount = testing::TmpfsMount::Small(In(), "1m");
    FileAt("old.png", "old", LocalTime(1850, 6, 1));
    struct stat status;
    if (stat(In("old.png").c_str(), &status) != 0 || status.st_mtim.tv_sec != LocalTime(1850, 6, 1))
        GTEST_SKIP() << "no file system here keeps a last-write time before 1901";
    FileAt("new.png", "new", LocalTime(2017, 6, 25));
    std::vector<std::string> targets = PreviewTargets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{"2017/06/25/new.png", "old.png"}));
    JobRunner runner(true, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017/06/25/new.png", "new"}, {"old.png", "old"}}));
}

TEST_F(JobRunnerTest, RenameRulesReplaceTheSimpleOptions) {
    Jpeg("IMG_0001.JPG", Photo("2017:06:25 14:05:00", "x"));
    for (const char* name : {setting::kAddWeekday, setting::kAddApertureToName,
                             setting::kAddFocalLengthToName, setting::kAddShootTime})
        Set(name, 1u);
    Set(setting::kApplyAdvancedOption, 1u);
    // No rule key yet: the name stays, the weekday still applies.
    EXPECT_EQ(PreviewTargets(), std::vector<std::string>{"2017-06-25(일)/IMG_0001.JPG"});
    rule_list::Add("IMG", "PIC");
    rule_list::Add("_0+", "x{ID}");
    EXPECT_EQ(PreviewTargets(), std::vector<std::string>{"2017-06-25(일)/PICx00011.JPG"});
    Set(setting::kApplyAdvancedOption, 0u);
    EXPECT_EQ(PreviewTargets(),
              std::vector<std::string>{"2017-06-25(일)/IMG_0001(, )(14시05분).JPG"});
}

TEST_F(JobRunnerTest, InvalidRulePatternIsSkippedWithOneMessage) {
    Jpeg("IMG_0001.JPG", Photo("2017:06:25 14:05:00", "x"));
    Jpeg("IMG_0002.JPG", Photo("2017:06:25 14:05:00", "y"));
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("([", "broken");
    rule_list::Add("IMG", "PIC");
    std::vector<std::string> targets = PreviewTargets();
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets,
              (std::vector<std::string>{"2017-06-25/PIC_0001.JPG", "2017-06-25/PIC_0002.JPG"}));
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_NE(reporter_.messages[0].find("(["), std::string::npos) << reporter_.messages[0];
}

TEST_F(JobRunnerTest, InvalidIgnorePatternIsToldOnceAndSkipsNothing) {
    Jpeg("Backup/a/IMG_1.JPG", Photo("2017:06:25 10:30:00", "a"));
    Jpeg("Backup/b/IMG_2.JPG", Photo("2017:06:25 10:30:00", "b"));
    Set(setting::kIgnoreDirectory, "Backup(");
    EXPECT_EQ(PreviewTargets().size(), 2u);
    EXPECT_EQ(reporter_.messages, std::vector<std::string>{InvalidIgnorePatternMessage("Backup(")});
}

}  // namespace
}  // namespace sorvane
