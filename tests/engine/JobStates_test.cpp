// What a preview and a run tell of each file: its state, how it was dated, its place in its
// unit, and the settings a job keeps to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/FileState.h"
#include "engine/FolderRules.h"
#include "engine/JobRunner.h"
#include "engine/JobSettings.h"
#include "engine/Messages.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::Photo;
using testing::RecordingReporter;
using testing::Strings;

// Each test lists every file type, so text, PNG and sidecar files join the JPEGs; RowLine turns
// one plan row into a single comparable string.
class JobStatesTest : public testing::JobFixture {
public:
    JobStatesTest() { ChooseFileTypes(FileTypeChoice::AllFiles); }

    // One row as a line: source below the input folder, state code, how dated, unit place,
    // and the date as YYYYMMDDhhmmss.
    static std::string RowLine(const PlanTable& rows, size_t row, const std::string& in) {
        // Indexed by the place cast to int, so the order must follow the place values: alone 0,
        // head 1, member 2.
        static const char* kPlaces[] = {"alone", "head", "member"};
        // Dropping in.size() + 1 characters removes the input folder and its separator, so
        // "<in>/sub/old.txt" becomes "sub/old.txt"; a row with no date prints DateKey 0.
        return rows.SourcePath(row).substr(in.size() + 1) + " " +
               StateCode(rows.State(row), TransferMode::Copy) + " " +
               DatedByCode(rows.DatedByOf(row)) + " " +
               kPlaces[static_cast<int>(rows.PlaceOf(row))] + " " +
               std::to_string(rows.DateKey(row));
    }
};

TEST_F(JobStatesTest, EveryListedFileGetsARowWithItsStateDateAndUnit) {
    Jpeg("IMG_1.JPG", Photo("2017:06:25 10:30:00", "pair photo"));
    Jpeg("IMG_1.CR2", Photo("2017:06:25 10:30:00", "pair raw"));  // a RAW by its name
    OldFile("IMG_1.xmp", "edits");
    FileAt("IMG_20230412_153012.png", "named", LocalTime(2020, 1, 1));
    FileAt("old.txt", "old", LocalTime(2016, 1, 2, 8, 0));
    FileAt("sub/old.txt", "another old", LocalTime(2016, 1, 2, 9, 0));  // the same target
    FileAt("there.txt", "same bytes", LocalTime(2016, 1, 3));
    testing::WriteFile(Out("2016-01-03/there.txt"), "same bytes");
    FileAt("taken.txt", "mine", LocalTime(2016, 1, 4));
    testing::WriteFile(Out("2016-01-04/taken.txt"), "someone else's");
    // Listed when the job loads but removed before the preview reads it, so its row ends
    // unreadable.
    FileAt("vanishes.txt", "gone", LocalTime(2016, 1, 5));

    JobRunner runner(TransferMode::Copy, reporter_);
    ASSERT_EQ(runner.LoadJob(JobRunner::MessageOwner::Other), LoadResult::Loaded);
    // The removal must fall between LoadJob and BuildPreview; earlier, the file would never be
    // listed.
    fs::remove(In("vanishes.txt"));
    PreviewPlan plan;
    ASSERT_TRUE(runner.BuildPreview(plan));

    Strings lines;
    for (size_t row = 0; row < plan.rows.size(); ++row)
        lines.push_back(RowLine(plan.rows, row, In()));
    // Rows come sorted by source path. The CR2 heads a unit whose JPG and xmp are members.
    // sub/old.txt targets the same 2016-01-02/old.txt as old.txt, so it collides. An empty
    // dated-by code leaves the double blank in the vanishes.txt line.
    EXPECT_EQ(lines, (Strings{
                         "IMG_1.CR2 planned capture head 20170625103000",
                         "IMG_1.JPG planned capture member 20170625103000",
                         "IMG_1.xmp planned capture member 20170625103000",
                         "IMG_20230412_153012.png planned name alone 20230412153012",
                         "old.txt planned file-time alone 20160102080000",
                         "sub/old.txt collision file-time alone 20160102090000",
                         "taken.txt collision file-time alone 20160104120000",
                         "there.txt already-there file-time alone 20160103120000",
                         "vanishes.txt left  alone 0",
                     }));
    // Row 3 is the PNG: its date comes from its name, not from its 2020 file time.
    const std::optional<LocalDateTime> named = plan.rows.DateOf(3);
    ASSERT_TRUE(named);
    EXPECT_EQ((std::vector<int>{named->year, named->month, named->day, named->hour, named->minute,
                                named->second}),
              (std::vector<int>{2023, 4, 12, 15, 30, 12}));
    EXPECT_FALSE(plan.rows.DateOf(8));
    // Positions in the sorted rows: there.txt is eighth and vanishes.txt ninth.
    const size_t there = 7, vanished = 8;
    EXPECT_EQ(plan.rows.MatchOf(there), Out("2016-01-03/there.txt"));
    // A row whose bytes match nothing in the output has an empty match path.
    EXPECT_EQ(plan.rows.MatchOf(0), "");
    EXPECT_EQ(plan.rows.TargetPath(vanished), "");
    EXPECT_EQ(plan.rows.State(vanished), FileState::Unreadable);
    // Two collisions, sub/old.txt and taken.txt; a time given without an hour shows as noon, as in
    // 20160104120000.
    EXPECT_EQ(plan.collisionCount, 2);
    EXPECT_EQ(plan.alreadyThereCount, 1);
    EXPECT_EQ(plan.unreadableCount, 1);
}

// A unit that meets another file is left behind whole, and each of its files says so.
TEST_F(JobStatesTest, AUnitThatCollidesIsACollisionInEveryRow) {
    Jpeg("IMG_1.JPG", Photo("2017:06:25 10:30:00", "pair photo"));
    Jpeg("IMG_1.CR2", Photo("2017:06:25 10:30:00", "pair raw"));
    // Only the CR2's target is taken, yet both files of the pair are held back.
    testing::WriteFile(Out("2017-06-25/IMG_1.CR2"), "another raw");
    PreviewPlan plan = Preview();
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows.State(0), FileState::Collision);
    EXPECT_EQ(plan.rows.State(1), FileState::Collision);
    // The count is one for the unit, though two rows carry the state.
    EXPECT_EQ(plan.collisionCount, 1);
}

TEST_F(JobStatesTest, ARunReportsEachFileInPlanOrderAsItEnds) {
    Jpeg("a.jpg", Photo("2017:06:25 10:30:00", "a"));
    FileAt("b.txt", "b", LocalTime(2016, 1, 2));
    FileAt("c.txt", "c", LocalTime(2016, 1, 3));
    testing::WriteFile(Out("2016-01-02/b.txt"), "b");
    // b.txt's output copy holds the same bytes and c.txt's holds others, giving already-there and
    // collision.
    testing::WriteFile(Out("2016-01-03/c.txt"), "not c");
    JobRunner runner(TransferMode::Move, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);

    Strings reported;
    for (const FileReport& file : reporter_.files)
        reported.push_back(file.source.substr(In().size() + 1) + " " +
                           StateCode(file.state, TransferMode::Move) + " " +
                           DatedByCode(file.datedBy) + " " + messages::StateWords(file.state, TransferMode::Move));
    // Reports follow plan order; only a.jpg is actually moved.
    EXPECT_EQ(reported, (Strings{"a.jpg moved capture 이동됨", "b.txt already-there file-time 이미 있음",
                                 "c.txt collision file-time 이름 중복"}));
    // For an already-there file the report names the output file holding its bytes.
    EXPECT_EQ(reporter_.files[1].match, Out("2016-01-02/b.txt"));
    EXPECT_EQ(runner.LeftBehind().CountOf(FileState::Collision), 1);
}

// A job keeps the settings it started with: one-off values reach it and nothing else, the store
// is never written, and what is stored meanwhile does not reach the run.
TEST_F(JobStatesTest, AJobRunsWithTheSettingsItWasGivenToItsEnd) {
    FileAt("x/a.txt", "a", LocalTime(2016, 1, 2));
    const std::string otherOut = Path("other", "");
    // The stored settings are kept here so the last check can show the job never wrote to the
    // store.
    const std::string storedBefore = testing::ReadFile(RegistryFile::DefaultPath());

    // Overrides change only this copy of the stored settings, not the store.
    JobSettings settings = JobSettings::FromStore();
    SettingsWriteError error;
    ASSERT_TRUE(settings.OverrideText(setting::kOutputDirectory, otherOut, error));
    settings.OverrideNumber(setting::kFolderCreateOption,
                            FolderRuleNumber(FolderRule::WithoutDateFolders));
    settings.OverrideNumber(setting::kDeleteEmptyDirectory, 1);
    // A 300-character text is refused, and OverrideText returns false.
    EXPECT_FALSE(settings.OverrideText(setting::kRetouchProgram, std::string(300, 'x'), error));

    JobRunner runner(TransferMode::Move, reporter_, settings);
    runner.StartRun();
    // Changed in the store after StartRun, so this value must not reach the running job.
    Set(setting::kInputDirectory, Path("elsewhere", ""));  // stored while the job runs
    fs::create_directories(Path("elsewhere", "empty"));
    JobRunner::StepResult result;
    // Steps file by file until a step gives anything other than FileDone.
    while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}

    EXPECT_EQ(testing::ReadFile(otherOut + "/a.txt"), "a");
    // The override that deletes empty folders removed x once a.txt had moved out.
    EXPECT_FALSE(fs::exists(In("x")));                          // the job's own input was cleaned
    EXPECT_TRUE(fs::exists(Path("elsewhere", "empty")));        // not the one stored meanwhile
    // Putting the input folder back makes the store match what it held before, so the comparison
    // shows that none of the overrides were written.
    Set(setting::kInputDirectory, In());
    EXPECT_EQ(testing::ReadFile(RegistryFile::DefaultPath()), storedBefore);
}

}  // namespace
}  // namespace sorvane
