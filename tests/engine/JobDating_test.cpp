// How a job dates its files: the order of the sources, sidecars that travel with their photo,
// the digitised time, and a unit's best source.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/FileState.h"
#include "platform/LocalTime.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TestMedia.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::Photo;
using testing::Strings;

// The Takeout JSON of a photo taken at this point in time.
std::string TakeoutJson(int64_t seconds) {
    return R"({"title": "x", "photoTakenTime": {"timestamp": ")" + std::to_string(seconds) +
           R"(", "formatted": "..."}, "creationTime": {"timestamp": "1700000000"}})";
}

std::string Xmp(const std::string& dateTimeOriginal) {
    return R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description xmlns:exif="http://ns.adobe.com/exif/1.0/" exif:DateTimeOriginal=")" +
           dateTimeOriginal + R"("/></rdf:RDF></x:xmpmeta>)";
}

// The day folder of a point in time, as this machine's clock shows it.
std::string LocalDay(int64_t seconds) {
    const std::optional<LocalDateTime> local = ToLocalDateTime(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local->year, local->month, local->day);
    return text;
}

class JobDatingTest : public testing::JobFixture {
public:
    JobDatingTest() { ChooseFileTypes(FileTypeChoice::PhotosAndVideos); }

    // How the user is told each source file was dated: "capture", "sidecar", "name", ...
    std::map<std::string, std::string> DatedBy() {
        const PreviewPlan plan = Preview();
        std::map<std::string, std::string> datedBy;
        for (size_t row = 0; row < plan.rows.size(); ++row)
            datedBy[plan.rows.SourcePath(row).substr(In().size() + 1)] =
                DatedByCode(plan.rows.DatedByOf(row));
        return datedBy;
    }

    // The folder each source file is planned into.
    std::map<std::string, std::string> Folders() {
        std::map<std::string, std::string> folders;
        for (const auto& [source, target] : PreviewTargetsBySource())
            folders[source] = target.substr(0, target.find('/'));
        return folders;
    }

    // Copies a fixture folder of tests/data/dating into the input folder.
    void CopyFixtures(const std::string& folder) {
        fs::create_directories(In());
        for (const auto& entry :
             fs::directory_iterator(testing::SourceDir() + "/tests/data/dating/" + folder))
            fs::copy_file(entry.path(), In(entry.path().filename().string()));
    }
};

// Each source in its place: the camera's capture time, the Takeout JSON, the XMP sidecar, the
// digitised time, the name, the last-write time; a source that is not usable passes to the next.
TEST_F(JobDatingTest, SourcesInTheirOrder) {
    const int64_t takeoutTime = LocalTime(2012, 2, 2);
    struct Case {
        const char* label;
        const char* original;   // DateTimeOriginal
        bool takeout;           // IMG_20160606_101010.JPG.json
        const char* xmp;        // IMG_20160606_101010.xmp
        const char* digitized;  // DateTimeDigitized
        const char* folder;
        const char* datedBy;
    } cases[] = {
        {"all of them", "2011:01:01 10:00:00", true, "2013-03-03T13:13:13", "2014:04:04 14:14:14",
         "2011-01-01", "capture"},
        {"no capture time", "", true, "2013-03-03T13:13:13", "2014:04:04 14:14:14", "2012-02-02",
         "sidecar"},
        {"an impossible capture time", "2011:02:30 10:00:00", true, "2013-03-03T13:13:13",
         "2014:04:04 14:14:14", "2012-02-02", "sidecar"},
        {"the XMP date before the digitised time", "", false, "2013-03-03T13:13:13",
         "2014:04:04 14:14:14", "2013-03-03", "sidecar"},
        {"the digitised time", "", false, "", "2014:04:04 14:14:14", "2014-04-04", "capture"},
        {"an XMP file without a date", "", false, "no date", "2014:04:04 14:14:14", "2014-04-04",
         "capture"},
        {"the name", "", false, "", "", "2016-06-06", "name"},
        {"an impossible digitised time", "", false, "", "2014:04:31 14:14:14", "2016-06-06",
         "name"},
    };
    for (const Case& c : cases) {
        fs::remove_all(In());
        testing::TestPhoto photo = Photo(c.original, c.label);
        photo.dateTimeDigitized = c.digitized;
        OldFile("IMG_20160606_101010.JPG", testing::JpegBytes(photo));
        if (c.takeout) OldFile("IMG_20160606_101010.JPG.json", TakeoutJson(takeoutTime));
        if (*c.xmp) OldFile("IMG_20160606_101010.xmp", Xmp(c.xmp));
        EXPECT_EQ(Folders()["IMG_20160606_101010.JPG"], c.folder) << c.label;
        EXPECT_EQ(DatedBy()["IMG_20160606_101010.JPG"], c.datedBy) << c.label;
    }
    fs::remove_all(In());
    OldFile("IMG_1.JPG", "no EXIF");
    EXPECT_EQ(Folders()["IMG_1.JPG"], "2015-03-04") << "the last-write time";
    EXPECT_EQ(DatedBy()["IMG_1.JPG"], "file-time");
    Set(setting::kDateFromName, 0u);
    OldFile("IMG_20160606_101010.JPG", "no EXIF");
    EXPECT_EQ(Folders()["IMG_20160606_101010.JPG"], "2015-03-04") << "names not read";
}

// Every form of Takeout's JSON names dates its photo and travels with it, under its photo's new
// name (the whole-name form of it, Takeout's supplement kept).
TEST_F(JobDatingTest, TakeoutJsonInEveryFormDatesItsPhotoAndTravelsWithIt) {
    CopyFixtures("takeout");
    const std::string longName = "Screenshot_20201231-235959_Samsung Internet.jpg";
    const std::string pxl = "PXL_20230412_153012345.jpg";
    const std::map<std::string, std::string> expected = {
        {"IMG_1.JPG", LocalDay(1609495200) + "/IMG_1.JPG"},
        {"IMG_1.JPG.json", LocalDay(1609495200) + "/IMG_1.JPG.json"},
        {"IMG_2.JPG", LocalDay(1612260000) + "/IMG_2.JPG"},
        {"IMG_2.JPG.supplemental-metadata.json",
         LocalDay(1612260000) + "/IMG_2.JPG.supplemental-metadata.json"},
        {"IMG_3(1).JPG", LocalDay(1614765600) + "/IMG_3(1).JPG"},
        {"IMG_3.JPG(1).json", LocalDay(1614765600) + "/IMG_3(1).JPG.json"},
        {longName, LocalDay(1617530400) + "/" + longName},
        {"Screenshot_20201231-235959_Samsung Internet.jp.json",
         LocalDay(1617530400) + "/" + longName + ".json"},
        {pxl, LocalDay(1620208800) + "/" + pxl},
        {pxl + ".supplemental-metada.json",
         LocalDay(1620208800) + "/" + pxl + ".supplemental-metadata.json"},
    };
    EXPECT_EQ(PreviewTargetsBySource(), expected);

    // Renamed, every JSON takes its photo's new name.
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("^.*$", "{DATE}_$&");
    const std::map<std::string, std::string> renamed = PreviewTargetsBySource();
    EXPECT_EQ(renamed.at("IMG_2.JPG.supplemental-metadata.json"),
              LocalDay(1612260000) + "/" + LocalDay(1612260000).erase(7, 1).erase(4, 1) +
                  "_IMG_2.JPG.supplemental-metadata.json");
}

// A JSON of more than 1 MiB is no Takeout's: it is not read, and dates nothing.
TEST_F(JobDatingTest, JsonOverAMebibyteDatesNothing) {
    const std::string json = TakeoutJson(LocalTime(2012, 2, 2));
    for (size_t padding : {size_t{0}, size_t{1024 * 1024}}) {
        fs::remove_all(In());
        OldFile("IMG_1.JPG", "no EXIF");
        OldFile("IMG_1.JPG.json", json.substr(0, json.size() - 1) + ", \"pad\": \"" +
                                      std::string(padding, ' ') + "\"}");
        EXPECT_EQ(Folders()["IMG_1.JPG"], padding == 0 ? "2012-02-02" : "2015-03-04");
    }
}

// XMP sidecars in both forms, as an attribute (NAME.xmp) or as an element (NAME.EXT.xmp); a
// scan's sidecar wins over the digitised time the scanner wrote.
TEST_F(JobDatingTest, XmpSidecarsDateTheirPhoto) {
    CopyFixtures("xmp");
    const std::map<std::string, std::string> expected = {
        {"scan_a.jpg", "1987-07-15/scan_a.jpg"}, {"scan_a.xmp", "1987-07-15/scan_a.xmp"},
        {"scan_b.jpg", "1992-11-03/scan_b.jpg"}, {"scan_b.jpg.xmp", "1992-11-03/scan_b.jpg.xmp"},
        {"scan_c.jpg", "1979-05-20/scan_c.jpg"}, {"scan_c.xmp", "1979-05-20/scan_c.xmp"},
    };
    EXPECT_EQ(PreviewTargetsBySource(), expected);
}

// The digitised time is the camera's own: the clock shift moves it, and it gives the date
// keywords and the camera values; a sidecar's date is never shifted.
TEST_F(JobDatingTest, DigitizedTimeIsShiftedAndNamesTheFile) {
    testing::TestPhoto scan = Photo("", "scan");
    scan.dateTimeDigitized = "2014:04:04 23:30:00";
    scan.make = "EPSON";
    OldFile("scan.jpg", testing::JpegBytes(scan));
    OldFile("old.jpg", "no EXIF");
    OldFile("old.xmp", Xmp("2013-03-03T23:30:00"));
    Set(setting::kClockShiftMinutes, 60u);
    Set(setting::kApplyAdvancedOption, 1u);
    rule_list::Add("^.*$", "{maker}_{timedetail}");
    const std::map<std::string, std::string> expected = {
        {"old.jpg", "2013-03-03/233000.jpg"},  // no camera values
        {"old.xmp", "2013-03-03/233000.xmp"},
        {"scan.jpg", "2014-04-05/EPSON_003000.jpg"},
    };
    EXPECT_EQ(PreviewTargetsBySource(), expected);
}

// A unit takes the best source any member has, with the sidecars named after that member or
// after the stem they share; where sources tie, the photo before its video.
TEST_F(JobDatingTest, AUnitTakesTheBestSourceOfAnyMember) {
    const int64_t photoJson = LocalTime(2013, 3, 3), videoJson = LocalTime(2012, 2, 2);
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* folder;
    } cases[] = {
        {"each member's own JSON: the photo's",
         {{"P.JPG", "no EXIF"},
          {"P.MP4", "no movie"},
          {"P.JPG.json", TakeoutJson(photoJson)},
          {"P.MP4.json", TakeoutJson(videoJson)}},
         "2013-03-03"},
        {"the video's capture time before the photo's JSON",
         {{"P.JPG", "no EXIF"},
          {"P.MP4", testing::Mp4Bytes(LocalTime(2010, 1, 1), "mp4")},
          {"P.JPG.json", TakeoutJson(photoJson)}},
         "2010-01-01"},
        {"the video's JSON before the photo's name",
         {{"P_20160606_101010.JPG", "no EXIF"},
          {"P_20160606_101010.MP4", "no movie"},
          {"P_20160606_101010.MP4.json", TakeoutJson(videoJson)}},
         "2012-02-02"},
        {"a sidecar of the stem dates every member",
         {{"P.JPG", "no EXIF"}, {"P.MP4", "no movie"}, {"P.xmp", Xmp("2011-01-01T00:00:00")}},
         "2011-01-01"},
    };
    for (const Case& c : cases) {
        fs::remove_all(In());
        for (const auto& [name, bytes] : c.files) OldFile(name, bytes);
        for (const auto& [source, folder] : Folders())
            EXPECT_EQ(folder, c.folder) << c.label << ": " << source;
    }
}

}  // namespace
}  // namespace sorvane
