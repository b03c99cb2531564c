// Photos and videos of every format in a job: dated and named by their capture time like JPGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/FolderRules.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TestMedia.h"

namespace sorvane {
namespace {

using testing::LocalTime;
using testing::Photo;
using testing::Strings;
using testing::TestPhoto;

class JobMediaTest : public testing::JobFixture {
public:
    JobMediaTest() { ChooseFileTypes(FileTypeChoice::PhotosAndVideos); }
};

TestPhoto Camera(const std::string& dateTime, const std::string& pixels) {
    TestPhoto photo = Photo(dateTime, pixels);
    photo.make = "NIKON CORPORATION";
    photo.model = "NIKON D850";
    photo.fNumberNumerator = 56;
    photo.fNumberDenominator = 10;
    return photo;
}

// Each format read by its content, the name deciding only whether it is read at all; the simple
// options apply to every file dated by a capture time, and the copy arrives byte for byte.
TEST_F(JobMediaTest, EveryFormatIsDatedByItsCaptureTimeAndNamedLikeAPhoto) {
    const std::string heic = testing::ReadFile(testing::HeicFixturePath());
    OldFile("a.JPG", testing::JpegBytes(Camera("2017:06:25 10:30:00", "jpg")));
    OldFile("b.heic", heic);
    OldFile("c.NEF", testing::TiffBytes(Camera("2019:05:06 07:08:09", "nef")));
    OldFile("d.png", testing::PngBytes(Photo("2018:01:02 03:04:05", "png")));
    OldFile("e.mp4", testing::Mp4Bytes(LocalTime(2020, 7, 8, 9, 10, 11), "video"));
    OldFile("f.mov", heic);  // a HEIC by its content
    OldFile("g.dng", testing::TiffBytes(Camera("1996:12:31 23:59:59", "old")));  // implausible
    OldFile("h.mp4", "not a video at all");
    OldFile("i.jpeg", testing::JpegBytes(Camera("2017:06:25 10:31:00", "jpeg")));
    Set(setting::kAddApertureToName, 1u);
    Set(setting::kAddShootTime, 1u);
    // b.heic and f.mov hold the same bytes, and both are to arrive.
    Set(setting::kSkipKnownFiles, 0u);
    const testing::FileTree expected = {
        {"2017-06-25/a(F5.6)(10시30분).JPG", testing::ReadFile(In("a.JPG"))},
        {"2022-03-04/b(F2.8)(05시06분).heic", heic},
        {"2019-05-06/c(F5.6)(07시08분).NEF", testing::ReadFile(In("c.NEF"))},
        {"2018-01-02/d(03시04분).png", testing::ReadFile(In("d.png"))},
        {"2020-07-08/e(09시10분).mp4", testing::ReadFile(In("e.mp4"))},
        {"2022-03-04/f(F2.8)(05시06분).mov", heic},
        {"2015-03-04/g.dng", testing::ReadFile(In("g.dng"))},
        {"2015-03-04/h.mp4", "not a video at all"},
        {"2017-06-25/i(F5.6)(10시31분).jpeg", testing::ReadFile(In("i.jpeg"))},
    };
    Strings planned;
    for (const auto& [target, bytes] : expected) planned.push_back(target);
    Strings previewed = PreviewTargets();
    std::sort(previewed.begin(), previewed.end());
    EXPECT_EQ(previewed, planned);

    JobRunner runner(TransferMode::Copy, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Completed);
    EXPECT_EQ(testing::ReadTree(Out()), expected);
    EXPECT_TRUE(reporter_.leftBehind.empty());
}

// A rename rule sees a video's and a RAW file's camera values as a JPG's.
TEST_F(JobMediaTest, KeywordsTakeTheValuesOfEveryFormat) {
    OldFile("DSC_1.NEF", testing::TiffBytes(Camera("2019:05:06 07:08:09", "nef")));
    OldFile("DSC_2.mp4", testing::Mp4Bytes(LocalTime(2020, 7, 8, 9, 10, 11), "video"));
    OldFile("DSC_3.heic", testing::ReadFile(testing::HeicFixturePath()));
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("DSC", "{DATE}_{time}_{model2}_{weekday}");
    EXPECT_EQ(PreviewTargets(), (Strings{"20190506_0708_D850_월_1.NEF", "20200708_0910_수_2.mp4",
                                         "20220304_0506_EOS_금_3.heic"}));
}

}  // namespace
}  // namespace sorvane
