// Dates from file names, the camera clock shift and collisions resolved by numbering, in a job.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/FolderRules.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TestMedia.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::Photo;
using testing::RecordingReporter;
using testing::Strings;
using Tree = testing::FileTree;
using Targets = std::map<std::string, std::string>;

class JobNamingTest : public testing::JobFixture {
public:
    JobNamingTest() { ChooseFileTypes(FileTypeChoice::AllFiles); }
};

// A file without a usable capture time is dated by the date in its name: the time keywords of
// that date, no camera keywords, no simple options. A capture time still comes first.
TEST_F(JobNamingTest, NameDatesDateFilesWithoutCaptureTime) {
    OldFile("IMG_20230412_153012.JPG", "no EXIF");
    OldFile("PXL_20230412_153012345.mp4", "no movie");
    OldFile("Screenshot_20230413-090000.png", "no EXIF");
    OldFile("IMG-20230414-WA0001.jpeg", "not in the list, dated by its name all the same");
    OldFile("2023-02-29 10.00.00.txt", "no such day");
    JpegAt("20220101_120000.JPG", "2017:06:25 10:30:00");
    Set(setting::kAddShootTime, 1u);
    EXPECT_EQ(
        PreviewTargetsBySource(),
        (Targets{{"20220101_120000.JPG", "2017-06-25/20220101_120000(10시30분).JPG"},
                 {"2023-02-29 10.00.00.txt", "2015-03-04/2023-02-29 10.00.00.txt"},
                 {"IMG_20230412_153012.JPG", "2023-04-12/IMG_20230412_153012.JPG"},
                 {"IMG-20230414-WA0001.jpeg", "2023-04-14/IMG-20230414-WA0001.jpeg"},
                 {"PXL_20230412_153012345.mp4", "2023-04-12/PXL_20230412_153012345.mp4"},
                 {"Screenshot_20230413-090000.png", "2023-04-13/Screenshot_20230413-090000.png"}}));

    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("^.*$", "{DATE}_{timedetail}_{model}{weekday}");
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    EXPECT_EQ(PreviewTargetsBySource(),
              (Targets{{"20220101_120000.JPG", "20170625_103000_일.JPG"},
                       {"2023-02-29 10.00.00.txt", "20150304_120000.txt"},
                       {"IMG_20230412_153012.JPG", "20230412_153012.JPG"},
                       {"IMG-20230414-WA0001.jpeg", "20230414_000000.jpeg"},
                       {"PXL_20230412_153012345.mp4", "20230412_153012.mp4"},
                       {"Screenshot_20230413-090000.png", "20230413_090000.png"}}));

    Set(setting::kDateFromName, 0u);
    Set(setting::kApplyAdvancedOption, 0u);
    Set(setting::kFolderCreateOption, 0u);
    EXPECT_EQ(PreviewTargetsBySource().at("IMG_20230412_153012.JPG"),
              "2015-03-04/IMG_20230412_153012.JPG");
}

// Capture times read from files move by the shift, for every camera or only the named model;
// dates from names and last-write times never move. A time the shift makes implausible dates
// nothing: the date in the name does.
TEST_F(JobNamingTest, ClockShiftMovesCaptureTimesOnly) {
    JpegAt("canon.JPG", "2017:06:25 23:30:00", "Canon EOS R5");
    JpegAt("nikon.JPG", "2017:06:25 23:30:00", "NIKON D850");
    OldFile("clip.mp4", testing::Mp4Bytes(LocalTime(2017, 6, 25, 23, 30), "video"));
    OldFile("IMG_20230412_233000.txt", "a name date");
    OldFile("plain.txt", "a last-write time");
    JpegAt("IMG_20230412_000000.JPG", "1997:01:01 00:10:00");
    Set(setting::kAddShootTime, 1u);
    struct Case {
        int32_t minutes;
        const char* model;
        Targets targets;
    } cases[] = {
        {60,
         "",
         {{"canon.JPG", "2017-06-26/canon(00시30분).JPG"},
          {"nikon.JPG", "2017-06-26/nikon(00시30분).JPG"},
          {"clip.mp4", "2017-06-26/clip(00시30분).mp4"},
          {"IMG_20230412_233000.txt", "2023-04-12/IMG_20230412_233000.txt"},
          {"plain.txt", "2015-03-04/plain.txt"},
          {"IMG_20230412_000000.JPG", "1997-01-01/IMG_20230412_000000(01시10분).JPG"}}},
        {-20,
         "",
         {{"canon.JPG", "2017-06-25/canon(23시10분).JPG"},
          {"nikon.JPG", "2017-06-25/nikon(23시10분).JPG"},
          {"clip.mp4", "2017-06-25/clip(23시10분).mp4"},
          {"IMG_20230412_233000.txt", "2023-04-12/IMG_20230412_233000.txt"},
          {"plain.txt", "2015-03-04/plain.txt"},
          {"IMG_20230412_000000.JPG", "2023-04-12/IMG_20230412_000000.JPG"}}},
        {60,
         " Canon EOS R5",
         {{"canon.JPG", "2017-06-26/canon(00시30분).JPG"},
          {"nikon.JPG", "2017-06-25/nikon(23시30분).JPG"},
          {"clip.mp4", "2017-06-25/clip(23시30분).mp4"},  // no model at all
          {"IMG_20230412_233000.txt", "2023-04-12/IMG_20230412_233000.txt"},
          {"plain.txt", "2015-03-04/plain.txt"},
          {"IMG_20230412_000000.JPG", "1997-01-01/IMG_20230412_000000(00시10분).JPG"}}},
    };
    for (const Case& c : cases) {
        Set(setting::kClockShiftMinutes, static_cast<uint32_t>(c.minutes));
        Set(setting::kClockShiftModel, c.model);
        EXPECT_EQ(PreviewTargetsBySource(), c.targets) << c.minutes << " '" << c.model << "'";
    }
}

// The shifted time is the one every keyword sees, the weekday included.
TEST_F(JobNamingTest, ShiftedTimeNamesTheFile) {
    JpegAt("DSC_1.JPG", "2017:06:24 23:30:00");  // a Saturday
    Set(setting::kClockShiftMinutes, static_cast<uint32_t>(45));
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("DSC", "{date}_{TIME}_{weekday}");
    EXPECT_EQ(PreviewTargets(), Strings{"2017-06-25/2017-06-25_00시15분_일_1.JPG"});
}

// With numbering, a target another file holds (planned before, or on disk) gives the first free
// stem_N; the same bytes are already there and keep the name. The preview shows the numbered
// names and no collision, and the run, copy or move, places them all.
TEST_F(JobNamingTest, NumberingGivesTheFirstFreeName) {
    const std::string jpg = testing::JpegBytes(Photo("2015:03:04 10:30:00", "jpg"));
    const std::string raw = testing::TiffBytes(Photo("2015:03:04 10:30:00", "raw"));
    const std::string other = testing::JpegBytes(Photo("2015:03:04 10:30:00", "another"));
    const std::string longStem(250, 'L');
    struct Case {
        const char* label;
        Tree onDisk;  // below the day's folder
        Tree input;   // names with a folder of their own, all of the same day
        Strings targets;
        int alreadyThere;
    } cases[] = {
        {"three of a name",
         {},
         {{"a/x.txt", "A"}, {"b/x.txt", "B"}, {"c/x.txt", "C"}},
         {"x.txt", "x_2.txt", "x_3.txt"},
         0},
        {"names on disk",
         {{"x.txt", "old"}, {"x_2.txt", "older"}},
         {{"a/x.txt", "A"}, {"b/x.txt", "B"}},
         {"x_3.txt", "x_4.txt"},
         0},
        {"the same bytes on disk",
         {{"x.txt", "A"}},
         {{"a/x.txt", "A"}, {"b/x.txt", "B"}},
         {"x.txt", "x_2.txt"},
         1},
        {"the same bytes twice in the job",
         {},
         {{"a/x.txt", "A"}, {"b/x.txt", "A"}, {"c/x.txt", "C"}},
         {"x.txt", "x.txt", "x_2.txt"},
         1},
        {"the same bytes as an earlier plan, after a number",
         {},
         {{"a/x.txt", "A"}, {"b/x.txt", "B"}, {"c/x.txt", "A"}},
         {"x.txt", "x_2.txt", "x.txt"},
         1},
        {"a gap",
         {{"x.txt", "old"}, {"x_3.txt", "older"}},
         {{"a/x.txt", "A"}, {"b/x.txt", "B"}},
         {"x_2.txt", "x_4.txt"},
         0},
        // Where an index of each folder's names could go wrong. The text files are of one size,
        // so that only their bytes tell them apart; a photo and its RAW file are one unit.
        {"the same bytes on disk below and above the first free number",
         {{"x.txt", "o1"}, {"x_2.txt", "o2"}, {"x_3.txt", "A1"}, {"x_5.txt", "B1"}},
         {{"a/x.txt", "C1"}, {"b/x.txt", "A1"}, {"c/x.txt", "B1"}, {"d/x.txt", "D1"}},
         {"x_4.txt", "x_3.txt", "x_5.txt", "x_6.txt"},
         2},
        {"the same bytes on disk past a free number",
         {{"x.txt", "o1"}, {"x_3.txt", "A1"}},
         {{"a/x.txt", "A1"}},
         {"x_2.txt"},
         0},
        {"a photo's numbered name holds its bytes, its RAW file's another file",
         {{"IMG_1.JPG", other}, {"IMG_1_2.JPG", jpg}, {"IMG_1_2.CR2", raw + "x"}},
         {{"IMG_1.CR2", raw}, {"IMG_1.JPG", jpg}},
         {"IMG_1_3.CR2", "IMG_1_3.JPG"},
         0},
        {"a photo's numbered name holds its bytes, its RAW file's is free",
         {{"IMG_1.CR2", raw + "x"}, {"IMG_1_2.JPG", jpg}},
         {{"IMG_1.CR2", raw}, {"IMG_1.JPG", jpg}},
         {"IMG_1_2.CR2", "IMG_1_2.JPG"},
         1},
        {"a RAW file's numbered name holds its bytes, its photo's is free",
         {{"IMG_1.JPG", other}, {"IMG_1_2.CR2", raw}},
         {{"IMG_1.CR2", raw}, {"IMG_1.JPG", jpg}},
         {"IMG_1_2.CR2", "IMG_1_2.JPG"},
         1},
        {"earlier sources of the same bytes, gone when moved",
         {},
         {{"a/x.txt", "A1"}, {"b/x.txt", "B1"}, {"c/x.txt", "A1"}, {"d/x.txt", "B1"}},
         {"x.txt", "x_2.txt", "x.txt", "x_2.txt"},
         2},
        {"a long name cut more for a number",
         {},
         {{"a/" + longStem + ".txt", "A1"}, {"b/" + longStem + ".txt", "B1"}},
         {longStem + ".txt", longStem.substr(1) + "_2.txt"},
         0},
    };
    Set(setting::kNumberCollisions, 1u);
    // The numbering rule alone: a file known anywhere else in the library is another rule's.
    Set(setting::kSkipKnownFiles, 0u);
    for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) +
                         (mode == TransferMode::Move ? ", moved" : ", copied"));
            fs::remove_all(In());
            fs::remove_all(Out());
            for (const auto& [name, bytes] : c.input) OldFile(name, bytes);
            for (const auto& [name, bytes] : c.onDisk)
                testing::WriteFile(Out("2015-03-04/" + name), bytes);
            PreviewPlan plan = Preview();
            Strings targets;
            for (const PlanEntry& row : plan.rows)
                targets.push_back(fs::path(row.targetPath).filename());
            EXPECT_EQ(targets, c.targets);
            EXPECT_EQ(plan.collisionCount, 0);
            EXPECT_EQ(plan.alreadyThereCount, c.alreadyThere);

            RecordingReporter reporter;
            JobRunner runner(mode, reporter);
            EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
            EXPECT_TRUE(reporter.leftBehind.empty());
            Tree expected;
            for (const auto& [name, bytes] : c.onDisk) expected["2015-03-04/" + name] = bytes;
            size_t i = 0;
            for (const auto& [name, bytes] : c.input)
                expected.emplace("2015-03-04/" + c.targets[i++], bytes);
            EXPECT_EQ(testing::ReadTree(Out()), expected);
            EXPECT_EQ(testing::ReadTree(In()), mode == TransferMode::Move ? Tree() : c.input);
        }
}

// A group takes the first number free for all its files; the number follows the options and
// outlasts the cut of a long name.
TEST_F(JobNamingTest, NumberingKeepsAGroupTogetherAfterTheOptions) {
    ChooseFileTypes(FileTypeChoice::PhotosAndVideos);
    Set(setting::kNumberCollisions, 1u);
    Set(setting::kAddShootTime, 1u);
    JpegAt("IMG_1.JPG", "2017:06:25 10:30:00");
    OldFile("IMG_1.CR2", testing::TiffBytes(Photo("2017:06:25 10:30:00", "raw")));
    OldFile("IMG_1.xmp", "edits");
    const std::string longStem(300, 'L');
    JpegAt(longStem.substr(0, 240) + ".JPG", "2017:06:25 10:30:00");
    JpegAt("b/" + longStem.substr(0, 240) + ".JPG", "2017:06:25 10:30:00");
    testing::WriteFile(Out("2017-06-25/IMG_1(10시30분).CR2"), "another camera's file");
    int collisions = -1;
    Strings targets = PreviewTargets(&collisions);
    ASSERT_EQ(targets.size(), 5u);
    EXPECT_EQ(targets[1], "2017-06-25/IMG_1(10시30분)_2.CR2");
    EXPECT_EQ(targets[2], "2017-06-25/IMG_1(10시30분)_2.JPG");
    EXPECT_EQ(targets[3], "2017-06-25/IMG_1(10시30분)_2.xmp");
    // The second long name: cut to fit, its options and number whole.
    const std::string second = fs::path(targets[4]).filename();
    EXPECT_EQ(second.size(), 255u);
    EXPECT_TRUE(second.ends_with("LLL(10시30분)_2.JPG")) << second;
    EXPECT_EQ(collisions, 0);
}

}  // namespace
}  // namespace sorvane
