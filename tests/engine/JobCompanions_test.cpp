// Pairs and sidecars in a job: one date, one folder, one new name, planned and run as one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
constexpr TransferMode kCopy = TransferMode::Copy, kMove = TransferMode::Move;

class JobCompanionsTest : public testing::JobFixture {
public:
    JobCompanionsTest() { ChooseFileTypes(FileTypeChoice::PhotosAndVideos); }
    void RawAt(const std::string& name, const std::string& dateTime) {
        OldFile(name, testing::TiffBytes(Photo(dateTime, name)));
    }
};

// The group's date: the capture time of its first member that has one, photos before RAW files
// before videos, ties by name; else the date the first of them gets by its own rule.
TEST_F(JobCompanionsTest, PairsTakeOneDateByThePreferenceOfTheirMembers) {
    const std::string heic = testing::ReadFile(testing::HeicFixturePath());  // 2022-03-04
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;  // name, content
        const char* folder;
    } cases[] = {
        {"photo before RAW",
         {{"P.CR2", testing::TiffBytes(Photo("2019:01:01 10:00:00", "raw"))},
          {"P.JPG", testing::JpegBytes(Photo("2018:01:01 10:00:00", "jpg"))}},
         "2018-01-01"},
        {"a RAW time when the photo has none",
         {{"P.CR2", testing::TiffBytes(Photo("2019:01:01 10:00:00", "raw"))}, {"P.JPG", "no EXIF"}},
         "2019-01-01"},
        {"live photo: the HEIC before its video",
         {{"P.HEIC", heic}, {"P.MOV", testing::Mp4Bytes(LocalTime(2021, 5, 5, 5), "mov")}},
         "2022-03-04"},
        {"a video's time when the photo has none",
         {{"P.JPG", "no EXIF"}, {"P.MP4", testing::Mp4Bytes(LocalTime(2021, 5, 5, 5), "mp4")}},
         "2021-05-05"},
        {"TIFF is a photo, DNG a RAW file",
         {{"P.DNG", testing::TiffBytes(Photo("2019:01:01 10:00:00", "dng"))},
          {"P.TIF", testing::TiffBytes(Photo("2018:01:01 10:00:00", "tif"))}},
         "2018-01-01"},
        {"photos tie by name",
         {{"P.HEIC", heic}, {"P.JPG", testing::JpegBytes(Photo("2018:01:01 10:00:00", "jpg"))}},
         "2022-03-04"},
        {"no capture time: the photo's own last-write time",
         {{"P.JPG", "no EXIF"}, {"P.MP4", "no movie"}},
         "2015-03-04"},
    };
    for (const auto& c : cases) {
        fs::remove_all(In());
        for (const auto& [name, bytes] : c.files) OldFile(name, bytes);
        // The video of the last case was written later: its own date would differ.
        if (c.files.back().second == "no movie")
            testing::SetLastWriteTime(In("P.MP4"), LocalTime(2016, 1, 1));
        Strings expected;
        for (const auto& [name, bytes] : c.files) expected.push_back(c.folder + ("/" + name));
        EXPECT_EQ(PreviewTargets(), expected) << c.label;
    }
}

// A group without any capture time is dated by the date in its first member's name.
TEST_F(JobCompanionsTest, PairWithoutCaptureTimeTakesTheNameDate) {
    OldFile("PXL_20230412_153012345.mp4", "no movie");
    OldFile("PXL_20230412_153012345.jpg", "no EXIF");
    EXPECT_EQ(PreviewTargets(), (Strings{"2023-04-12/PXL_20230412_153012345.jpg",
                                         "2023-04-12/PXL_20230412_153012345.mp4"}));
}

// One new name for every member and sidecar, made once from the member that dates the group:
// its camera values, its {ID}; each keeps its extension, each sidecar its shape.
TEST_F(JobCompanionsTest, MembersAndSidecarsShareTheNewNameAndArriveByteForByte) {
    JpegAt("IMG_1.JPG", "2017:06:25 10:30:00");
    for (const char* sidecar : {"IMG_1.AAE", "IMG_1.JPG.json", "IMG_1.JPG.xmp", "IMG_1.xmp"})
        OldFile(sidecar, sidecar);
    RawAt("IMG_2.CR2", "2017:06:25 11:00:00");
    JpegAt("IMG_2.JPG", "2017:06:25 11:00:01");
    for (const char* sidecar : {"IMG_2.CR2.xmp", "IMG_2.xmp"}) OldFile(sidecar, sidecar);
    OldFile("IMG_3.xmp", "a sidecar without its photo");  // not listed: not a photo name
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("IMG", "{timedetail}");
    rule_list::Add("$", "x{ID}");
    const Tree input = testing::ReadTree(In());

    // The pair's JPG dates and names it (11:00:01), before its RAW file.
    const Strings targets = {
        "2017-06-25/103000_1x0001.JPG",      "2017-06-25/103000_1x0001.AAE",
        "2017-06-25/103000_1x0001.JPG.json", "2017-06-25/103000_1x0001.JPG.xmp",
        "2017-06-25/103000_1x0001.xmp",      "2017-06-25/110001_2x0002.CR2",
        "2017-06-25/110001_2x0002.JPG",      "2017-06-25/110001_2x0002.CR2.xmp",
        "2017-06-25/110001_2x0002.xmp"};
    EXPECT_EQ(PreviewTargets(), targets);

    JobRunner runner(kMove, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{targets[0], input.at("IMG_1.JPG")},
                                              {targets[1], "IMG_1.AAE"},
                                              {targets[2], "IMG_1.JPG.json"},
                                              {targets[3], "IMG_1.JPG.xmp"},
                                              {targets[4], "IMG_1.xmp"},
                                              {targets[5], input.at("IMG_2.CR2")},
                                              {targets[6], input.at("IMG_2.JPG")},
                                              {targets[7], "IMG_2.CR2.xmp"},
                                              {targets[8], "IMG_2.xmp"}}));
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"IMG_3.xmp", "a sidecar without its photo"}}));
    EXPECT_TRUE(reporter_.leftBehind.empty());
}

// The simple options of the dating member go into every name, the sidecar's too.
TEST_F(JobCompanionsTest, SimpleOptionsNameTheWholeGroup) {
    RawAt("DSC_1.NEF", "2017:06:25 14:05:00");
    OldFile("DSC_1.JPG", "no EXIF");
    OldFile("DSC_1.NEF.xmp", "edits");
    Set(setting::kAddShootTime, 1u);
    EXPECT_EQ(PreviewTargets(),
              (Strings{"2017-06-25/DSC_1(14시05분).JPG", "2017-06-25/DSC_1(14시05분).NEF",
                       "2017-06-25/DSC_1(14시05분).NEF.xmp"}));
}

// A group whose target is held by another file stays whole where it is; a target that already
// holds the same bytes does not stop it. The preview counts the group's collision once.
TEST_F(JobCompanionsTest, GroupMeetingAnotherFileIsLeftWholeAndNothingIsLost) {
    JpegAt("IMG_1.JPG", "2017:06:25 10:30:00");
    RawAt("IMG_1.CR2", "2017:06:25 10:30:00");
    OldFile("IMG_1.xmp", "edits");
    JpegAt("IMG_9.JPG", "2017:06:25 12:00:00");
    const Tree input = testing::ReadTree(In());
    testing::WriteFile(Out("2017-06-25/IMG_1.xmp"), "other edits");

    PreviewPlan plan = Preview();
    EXPECT_EQ(plan.rows.size(), 4u);
    EXPECT_EQ(plan.collisionCount, 1);
    EXPECT_EQ(plan.alreadyThereCount, 0);

    JobRunner runner(kMove, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"IMG_1.CR2", input.at("IMG_1.CR2")},
                                             {"IMG_1.JPG", input.at("IMG_1.JPG")},
                                             {"IMG_1.xmp", "edits"}}));
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.xmp", "other edits"},
                                              {"2017-06-25/IMG_9.JPG", input.at("IMG_9.JPG")}}));
    EXPECT_EQ(reporter_.leftBehind, Strings{"3개의 파일이 이동되지 않았습니다 (이름 중복 3개)."});
    EXPECT_EQ(reporter_.counters, (Strings{"3/4", "4/4"}));

    // The same bytes under a member's target: already there, the group goes.
    testing::WriteFile(Out("2017-06-25/IMG_1.xmp"), "edits");
    plan = Preview();
    EXPECT_EQ(plan.collisionCount, 0);
    EXPECT_EQ(plan.alreadyThereCount, 1);
    RecordingReporter second;
    JobRunner rerun(kMove, second);
    EXPECT_EQ(RunToEnd(rerun), JobRunner::StepResult::Completed);
    EXPECT_TRUE(testing::ReadTree(In()).empty());
    EXPECT_EQ(testing::ReadTree(Out()).size(), 4u);
    EXPECT_TRUE(second.leftBehind.empty());
}

// A group planned onto the names of an earlier file of the same job stays whole, even the
// member whose own name was free.
TEST_F(JobCompanionsTest, GroupMeetingAnEarlierPlanStaysWhole) {
    JpegAt("a/IMG_1.JPG", "2017:06:25 10:30:00");
    JpegAt("b/IMG_1.JPG", "2017:06:25 10:30:00");
    RawAt("b/IMG_1.CR2", "2017:06:25 10:30:00");
    int collisions = -1;
    EXPECT_EQ(PreviewTargets(&collisions),
              (Strings{"2017-06-25/IMG_1.JPG", "2017-06-25/IMG_1.CR2", "2017-06-25/IMG_1.JPG"}));
    EXPECT_EQ(collisions, 1);
    const Tree input = testing::ReadTree(In());
    JobRunner runner(kMove, reporter_);
    RunToEnd(runner);
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.JPG", input.at("a/IMG_1.JPG")}}));
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"b/IMG_1.CR2", input.at("b/IMG_1.CR2")},
                                             {"b/IMG_1.JPG", input.at("b/IMG_1.JPG")}}));
}

// The progress counts files: a unit moves the counter by as many as it holds, in one tick.
TEST_F(JobCompanionsTest, ProgressCountsFilesAndAUnitIsOneStep) {
    JpegAt("A.JPG", "2017:06:25 10:30:00");
    RawAt("A.NEF", "2017:06:25 10:30:00");
    OldFile("A.NEF.xmp", "edits");
    JpegAt("B.JPG", "2017:06:25 10:31:00");
    JpegAt("C.JPG", "2017:06:25 10:32:00");
    JobRunner runner(kCopy, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(reporter_.ranges, std::vector<int>{5});
    EXPECT_EQ(runner.TickInterval(), 100u);
    EXPECT_EQ(reporter_.counters, (Strings{"3/5", "4/5", "5/5"}));
    EXPECT_EQ(reporter_.completions, Strings{"모든 작업(총 5건)이 완료되었습니다."});
    EXPECT_EQ(reporter_.paths.size(), 5u);  // every file's paths are shown

    RecordingReporter preview;
    JobRunner previewRunner(kCopy, preview);
    previewRunner.PlanPreview();
    EXPECT_EQ(preview.plannedReports, (std::vector<std::pair<int, int>>{{5, 3}, {5, 4}, {5, 5}}));
}

// A member gone before its turn stays behind with its own sidecar; the rest of the group goes.
TEST_F(JobCompanionsTest, MemberGoneBeforeItsTurnKeepsItsSidecar) {
    JpegAt("IMG_1.JPG", "2017:06:25 10:30:00");
    RawAt("IMG_1.CR2", "2017:06:25 10:30:00");
    OldFile("IMG_1.CR2.xmp", "raw edits");
    OldFile("IMG_1.xmp", "edits");
    JobRunner runner(kMove, reporter_);
    runner.StartRun();
    fs::remove(In("IMG_1.CR2"));
    JobRunner::StepResult result;
    while ((result = runner.RunNextFile()) == JobRunner::StepResult::FileDone) {}
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"IMG_1.CR2.xmp", "raw edits"}}));
    EXPECT_EQ(testing::ReadTree(Out()).size(), 2u);
    EXPECT_EQ(reporter_.leftBehind,
              Strings{"2개의 파일이 이동되지 않았습니다 (읽을 수 없는 파일 2개)."});
}

// Without companions each file is dated and named on its own, and sidecars follow the filter.
TEST_F(JobCompanionsTest, WithoutCompanionsEveryFileGoesAlone) {
    JpegAt("IMG_1.JPG", "2017:06:25 10:30:00");
    RawAt("IMG_1.CR2", "2018:01:01 10:00:00");
    OldFile("IMG_1.xmp", "edits");
    Set(setting::kKeepCompanions, 0u);
    EXPECT_EQ(PreviewTargets(), (Strings{"2018-01-01/IMG_1.CR2", "2017-06-25/IMG_1.JPG"}));
    Set(setting::kSearchAllType, static_cast<uint32_t>(FileTypeChoice::AllFiles));
    EXPECT_EQ(PreviewTargets(),
              (Strings{"2018-01-01/IMG_1.CR2", "2017-06-25/IMG_1.JPG", "2015-03-04/IMG_1.xmp"}));
}

}  // namespace
}  // namespace sorvane
