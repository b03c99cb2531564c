#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/InputScan.h"
#include "engine/JobSettings.h"
#include "engine/Messages.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"

namespace sorvane {
namespace {

using Names = std::vector<std::string>;
constexpr auto kAllFiles = static_cast<uint32_t>(FileTypeChoice::AllFiles);
constexpr auto kPhotosAndVideos = static_cast<uint32_t>(FileTypeChoice::PhotosAndVideos);

class InputScanTest : public ::testing::Test {
protected:
    void Set(const char* name, uint32_t number) { SettingsStore().WriteDword(name, number); }
    void Set(const char* name, const std::string& text) { SettingsStore().WriteString(name, text); }

    void File(const std::string& relative, const std::string& bytes = "x") {
        testing::WriteFile(temp_ / relative, bytes);
    }
    void Folder(const std::string& relative) {
        std::filesystem::create_directories(temp_ / relative);
    }

    // The scan of a folder below the temporary one, as stored input folder, in scan order and
    // relative to that folder.
    Names ScanInOrder(const std::string& input = "in", FileUnits* units = nullptr) {
        std::string folder = temp_ / input;
        Set(setting::kInputDirectory, folder);
        PathList files;
        InputScan scan(JobSettings::FromStore());
        scan.ScanFolder(folder, files);
        if (units) *units = scan.Units();
        Names relative;
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string path = files[i];
            EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << path;
            relative.push_back(path.substr(folder.size() + 1));
        }
        return relative;
    }
    Names Scan(const std::string& input = "in") {
        Names names = ScanInOrder(input);
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
};

TEST_F(InputScanTest, TypeFilterHiddenEntriesAndFoldersNamedLikeFiles) {
    for (const char* name :
         {"in/a.jpg", "in/b.JPG", "in/c.jpeg", "in/d.png", "in/e.JpG", "in/README", "in/sub/f.jpg",
          "in/i.JFIF", "in/j.jpe", "in/Holiday.jpg/g.png", "in/.Thumbs.db", "in/.hidden.jpg",
          "in/.cache/h.jpg"})
        File(name);
    // A JPG by any of its names: .jpg, .jpeg, .jpe, .jfif, in any case.
    struct Case {
        uint32_t type;
        Names expected;
    } cases[] = {
        {0, {"a.jpg", "b.JPG", "c.jpeg", "e.JpG", "i.JFIF", "j.jpe", "sub/f.jpg"}},
        {1,
         {"Holiday.jpg/g.png", "README", "a.jpg", "b.JPG", "c.jpeg", "d.png", "e.JpG", "i.JFIF",
          "j.jpe", "sub/f.jpg"}},
        {2, {"Holiday.jpg/g.png", "README", "d.png"}},
        {3,
         {"Holiday.jpg/g.png", "a.jpg", "b.JPG", "c.jpeg", "d.png", "e.JpG", "i.JFIF", "j.jpe",
          "sub/f.jpg"}},
        {77, {}},
    };
    for (const Case& c : cases) {
        Set(setting::kSearchAllType, c.type);
        EXPECT_EQ(Scan(), c.expected) << "SEARCH_ALL_TYPE " << c.type;
    }
}

TEST_F(InputScanTest, PhotosAndVideosChoiceTakesTheWholeList) {
    const Names taken = {"a.JPG",   "ab.jpeg", "b.heic", "c.HEIF", "d.hif",  "e.avif", "f.tif",  "g.TIFF",
                         "h.dng",   "i.CR2",  "j.nef",  "k.nrw",  "l.arw",  "m.srf",  "n.sr2",
                         "o.pef",   "p.srw",  "q.orf",  "r.rw2",  "s.rwl",  "t.3fr",  "u.erf",
                         "v.kdc",   "w.dcr",  "x.mos",  "y.iiq",  "z.cr3",  "za.RAF", "zb.png",
                         "zc.webp", "zd.mp4", "ze.MOV", "zf.m4v", "zg.3gp", "zh.3g2", "zi.qt"};
    const Names left = {"b.gif", "lone.xmp", "d.txt", "README", "e.mp3", "f.heic.bak"};
    for (const Names* names : {&taken, &left})
        for (const std::string& name : *names) File("in/" + name);
    Set(setting::kSearchAllType, kPhotosAndVideos);
    EXPECT_EQ(ScanInOrder(), taken);
}

// The retouched and EXIF filters look at JPG heads while JPGs alone are taken; with photos and
// videos of every format, as with every file, they are ignored.
TEST_F(InputScanTest, JpgHeadFiltersApplyToTheJpgChoiceOnly) {
    File("in/plain.jpg", "no program named");
    File("in/clip.mp4", "not a JPG");
    Set(setting::kCheckPsRetouched, 1u);
    Set(setting::kCheckExifExistence, 1u);
    Set(setting::kComboExifExistToggle, 1u);
    EXPECT_EQ(Scan(), Names{});
    Set(setting::kSearchAllType, kPhotosAndVideos);
    EXPECT_EQ(Scan(), (Names{"clip.mp4", "plain.jpg"}));
}

TEST_F(InputScanTest, RetouchedFilterSearchesTheFirstKilobyte) {
    File("in/at0.jpg", "Photoshop");
    File("in/at1015.jpg", std::string(1015, ' ') + "Photoshop");
    File("in/at1016.jpg", std::string(1016, ' ') + "Photoshop");
    File("in/gimp.jpg", "GIMP");
    File("in/other.png", "GIMP");
    Set(setting::kCheckPsRetouched, 1u);
    EXPECT_EQ(Scan(), (Names{"at0.jpg", "at1015.jpg"}));  // the stored default is "Photoshop"
    Set(setting::kRetouchProgram, "GIMP");
    EXPECT_EQ(Scan(), (Names{"gimp.jpg"}));
    Set(setting::kRetouchProgram, "");
    EXPECT_EQ(Scan(), (Names{"at0.jpg", "at1015.jpg", "at1016.jpg", "gimp.jpg"}));
    // With every file type taken the JPG-only filters do not apply.
    Set(setting::kRetouchProgram, "GIMP");
    Set(setting::kSearchAllType, 1u);
    EXPECT_EQ(Scan().size(), 5u);
}

TEST_F(InputScanTest, ExifExistenceLooksOnlyAtTheFirstSegment) {
    testing::TestPhoto photo;
    photo.dateTimeOriginal = "2017:06:25 10:30:00";
    File("in/exif.jpg", testing::JpegBytes(photo));
    photo.jfifFirst = true;  // EXIF follows a JFIF segment: counts as without
    File("in/jfif.jpg", testing::JpegBytes(photo));
    File("in/short.jpg", std::string("\xFF\xD8\xFF\xE1\0\x08"
                                     "Exi",
                                     9));
    File("in/text.jpg", "no picture at all");
    Set(setting::kCheckExifExistence, 1u);
    struct Case {
        uint32_t toggle;
        Names expected;
    } cases[] = {
        {1, {"exif.jpg"}},
        {0, {"jfif.jpg", "short.jpg", "text.jpg"}},
        {2, {"jfif.jpg", "short.jpg", "text.jpg"}},
    };
    for (const Case& c : cases) {
        Set(setting::kComboExifExistToggle, c.toggle);
        EXPECT_EQ(Scan(), c.expected) << "toggle " << c.toggle;
    }
}

TEST_F(InputScanTest, RetouchedTestComesBeforeTheExifTest) {
    testing::TestPhoto photo;
    photo.make = "Adobe Photoshop";
    File("in/exif_ps.jpg", testing::JpegBytes(photo));
    photo.jfifFirst = true;
    File("in/jfif_ps.jpg", testing::JpegBytes(photo));
    photo.make = "Canon";
    File("in/jfif_plain.jpg", testing::JpegBytes(photo));
    Set(setting::kCheckPsRetouched, 1u);
    Set(setting::kCheckExifExistence, 1u);
    Set(setting::kComboExifExistToggle, 1u);
    EXPECT_EQ(Scan(), (Names{"exif_ps.jpg"}));
    Set(setting::kComboExifExistToggle, 0u);
    EXPECT_EQ(Scan(), (Names{"jfif_ps.jpg"}));
}

// The output folder and what lies below it are left out, nothing else: not a sibling whose name
// it begins, nor, on a file system that tells letter case apart, one spelt in other letters.
TEST_F(InputScanTest, OutputFolderIsExcludedAsThatFolderOnly) {
    for (const char* name : {"in/top.jpg", "in/Sorted/a.jpg", "in/Sorted/deep/b.jpg",
                             "in/SortedOld/c.jpg", "in/sorted/d.jpg", "in/Other/e.jpg"})
        File(name);
    std::filesystem::create_directory_symlink(temp_ / "in/Sorted", temp_ / "linkToSorted");
    const Names withoutSorted = {"Other/e.jpg", "SortedOld/c.jpg", "sorted/d.jpg", "top.jpg"};
    struct Case {
        std::string output;
        Names expected;
    } cases[] = {
        {temp_ / "in/Sorted", withoutSorted},
        {temp_ / "in/Sorted/", withoutSorted},          // typed with a closing slash
        {temp_ / "in/Other/../Sorted", withoutSorted},  // spelt another way
        {temp_ / "linkToSorted", withoutSorted},        // reached through a link
        {temp_ / "in/Sorted/deep",
         {"Other/e.jpg", "Sorted/a.jpg", "SortedOld/c.jpg", "sorted/d.jpg", "top.jpg"}},
        {temp_ / "in/Sort",  // not there yet: nothing is excluded
         {"Other/e.jpg", "Sorted/a.jpg", "Sorted/deep/b.jpg", "SortedOld/c.jpg", "sorted/d.jpg",
          "top.jpg"}},
    };
    for (const Case& c : cases) {
        Set(setting::kOutputDirectory, c.output);
        EXPECT_EQ(Scan(), c.expected) << c.output;
    }
}

TEST_F(InputScanTest, OutputAboveOrAtTheInputExcludesNothing) {
    File("in/2017/Sorted/a.jpg");
    File("in/2017/b.jpg");
    // Every sub-folder's path begins with the output folder, yet none is the output folder.
    for (const std::string& output : {temp_ / "in", temp_ / "in/2017"}) {
        Set(setting::kOutputDirectory, output);
        EXPECT_EQ(Scan("in/2017"), (Names{"Sorted/a.jpg", "b.jpg"})) << output;
    }
}

TEST_F(InputScanTest, IgnorePatternSkipsMatchingSubFoldersIgnoringCase) {
    for (const char* name : {"in/top.jpg", "in/Backup/a.jpg", "in/old_backup_2/deep/b.jpg",
                             "in/Photos/c.jpg", "in/Photos/BACKUP/d.jpg"})
        File(name);
    Set(setting::kIgnoreDirectory, "backup");
    EXPECT_EQ(Scan(), (Names{"Photos/c.jpg", "top.jpg"}));

    // An input folder that matches itself skips every sub-folder but keeps its own files.
    File("backup/photos/x.jpg");
    File("backup/photos/sub/y.jpg");
    EXPECT_EQ(Scan("backup/photos"), (Names{"x.jpg"}));
}

// The pattern matches characters of a UTF-8 path: "." is one whole character.
TEST_F(InputScanTest, IgnorePatternMatchesCharacters) {
    for (const char* name : {"in/백업가/a.jpg", "in/백업/b.jpg", "in/사진/c.jpg"}) File(name);
    struct Case {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"백업.$", {"백업/b.jpg", "사진/c.jpg"}},
        {"/[가-힣]{2}$", {"백업가/a.jpg"}},
        {"^[^가]*$", {"백업가/a.jpg"}},  // byte-wise, every Korean path would hold a byte of 가
    };
    for (const Case& c : cases) {
        Set(setting::kIgnoreDirectory, c.pattern);
        EXPECT_EQ(Scan(), c.expected) << c.pattern;
    }
}

TEST_F(InputScanTest, InvalidIgnorePatternSkipsNothing) {
    File("in/Backup/a.jpg");
    File("in/b.jpg");
    Set(setting::kIgnoreDirectory, "([");
    EXPECT_FALSE(InputScan(JobSettings::FromStore()).IgnorePatternValid());
    EXPECT_EQ(Scan(), (Names{"Backup/a.jpg", "b.jpg"}));
    EXPECT_NE(messages::InvalidIgnorePattern("([").find("'(['"), std::string::npos);

    Set(setting::kIgnoreDirectory, "");
    EXPECT_TRUE(InputScan(JobSettings::FromStore()).IgnorePatternValid());
}

TEST_F(InputScanTest, LinksToFilesCountAsFilesAndNothingElseIsFollowed) {
    File("in/real.jpg");
    File("elsewhere/outside.jpg");
    File("elsewhere/folder/z.jpg");
    ASSERT_EQ(symlink("real.jpg", (temp_ / "in/to_file.jpg").c_str()), 0);
    ASSERT_EQ(
        symlink((temp_ / "elsewhere/outside.jpg").c_str(), (temp_ / "in/to_outside.jpg").c_str()),
        0);
    ASSERT_EQ(symlink(".", (temp_ / "in/loop").c_str()), 0);
    ASSERT_EQ(symlink((temp_ / "elsewhere/folder").c_str(), (temp_ / "in/to_folder").c_str()), 0);
    ASSERT_EQ(symlink("missing.jpg", (temp_ / "in/dangling.jpg").c_str()), 0);
    ASSERT_EQ(mkfifo((temp_ / "in/pipe.jpg").c_str(), 0644), 0);
    Set(setting::kSearchAllType, 1u);
    EXPECT_EQ(Scan(), (Names{"real.jpg", "to_file.jpg", "to_outside.jpg"}));
}

// Entries come in name order, files and folders alike: letters without regard to case, then
// bytes; depth first.
TEST_F(InputScanTest, EntriesAreTakenInNameOrder) {
    for (const char* name : {"in/b.jpg", "in/_x.jpg", "in/A/z.jpg", "in/a.jpg", "in/C.jpg",
                             "in/가.jpg", "in/A/B.jpg", "in/A.jpg", "in/a/b.jpg"})
        File(name);
    EXPECT_EQ(ScanInOrder(), (Names{"A/B.jpg", "A/z.jpg", "a/b.jpg", "A.jpg", "a.jpg", "b.jpg",
                                    "C.jpg", "_x.jpg", "가.jpg"}));
}

TEST_F(InputScanTest, SubFoldersAreListedWholeWhereTheyAreMet) {
    for (const char* name : {"in/t1.jpg", "in/A/a1.jpg", "in/A/B/b1.jpg", "in/A/B/b2.jpg",
                             "in/A/a2.jpg", "in/A/C/c1.jpg", "in/D/d1.jpg", "in/t2.jpg"})
        File(name);
    Names order = ScanInOrder();
    ASSERT_EQ(order.size(), 8u);
    // Depth first: the files below any one folder stand together in the list.
    for (const std::string prefix : {"A/", "A/B/", "A/C/", "D/"}) {
        auto inside = [&](const std::string& name) { return name.rfind(prefix, 0) == 0; };
        auto first = std::find_if(order.begin(), order.end(), inside);
        auto afterLast = std::find_if_not(first, order.end(), inside);
        EXPECT_EQ(std::count_if(afterLast, order.end(), inside), 0) << prefix;
    }
}

// A pair, its sidecars and a folder whose name sorts between them: the unit is listed whole
// where its first member stands, the sidecars after the members, and the folder after the unit.
TEST_F(InputScanTest, CompanionsAreListedTogetherWhereTheFirstMemberStands) {
    for (const char* name : {"in/IMG_1.AAE", "in/IMG_1.CR2", "in/IMG_1.CR2.xmp", "in/IMG_1.D/x.jpg",
                             "in/IMG_1.JPG", "in/IMG_1.JPG.xmp", "in/IMG_1.xmp", "in/IMG_2.JPG",
                             "in/IMG_2.json", "in/IMG_3.AAE", "in/notes.txt"})
        File(name);
    Set(setting::kSearchAllType, kPhotosAndVideos);
    FileUnits units;
    EXPECT_EQ(ScanInOrder("in", &units),
              (Names{"IMG_1.CR2", "IMG_1.JPG", "IMG_1.AAE", "IMG_1.CR2.xmp", "IMG_1.JPG.xmp",
                     "IMG_1.xmp", "IMG_1.D/x.jpg", "IMG_2.JPG", "IMG_2.json"}));
    EXPECT_EQ(units.KeptCount(), 2u);
    const FileUnit pair = units.UnitAt(0), single = units.UnitAt(7);
    EXPECT_EQ(pair.memberCount, 2u);
    EXPECT_EQ(pair.sidecarCount, 4u);
    EXPECT_EQ(single.memberCount, 1u);
    EXPECT_EQ(single.sidecarCount, 1u);
    EXPECT_EQ(units.UnitAt(6).FileCount(), 1u);  // IMG_1.D/x.jpg, alone

    // Without companions every file stands alone, and only the filters decide.
    Set(setting::kKeepCompanions, 0u);
    EXPECT_EQ(ScanInOrder("in", &units),
              (Names{"IMG_1.CR2", "IMG_1.D/x.jpg", "IMG_1.JPG", "IMG_2.JPG"}));
    EXPECT_EQ(units.KeptCount(), 0u);
    // With every file taken, a sidecar whose photo is not listed is listed on its own.
    Set(setting::kSearchAllType, kAllFiles);
    Set(setting::kKeepCompanions, 1u);
    Names all = ScanInOrder("in", &units);
    EXPECT_EQ(std::count(all.begin(), all.end(), "IMG_3.AAE"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "IMG_1.xmp"), 1);  // with its photo, once
    EXPECT_EQ(all.size(), 11u);
}

// Which names travel with a listed photo IMG_1.JPG, whatever the filter (JPG only) says.
TEST_F(InputScanTest, SidecarShapes) {
    struct Case {
        const char* name;
        bool travels;
    } cases[] = {
        {"IMG_1.xmp", true},      {"IMG_1.XMP", true},      {"IMG_1.aae", true},
        {"IMG_1.AAE", true},      {"IMG_1.thm", true},      {"IMG_1.json", true},
        {"IMG_1.Json", true},     {"IMG_1.JPG.xmp", true},  {"IMG_1.JPG.json", true},
        {"IMG_1.jpg.xmp", false},  // the photo's extension exactly as it stands
        {"img_1.xmp", false},      // the stem byte for byte
        {"IMG_10.xmp", false},    {"IMG_1 .xmp", false},    {"IMG_1.txt", false},
        {"IMG_1.JPG.txt", false}, {"IMG_1.xmp.bak", false}, {"IMG_1.CR2.xmp", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp_ / "in");
        File("in/IMG_1.JPG");
        File(std::string("in/") + c.name);
        const Names expected = c.travels ? Names{"IMG_1.JPG", c.name} : Names{"IMG_1.JPG"};
        EXPECT_EQ(ScanInOrder(), expected) << c.name;
    }
}

// Google Takeout's JSON files travel with the photo they are named after, in every form: a JSON
// whose name more than one photo's fits goes with none of them.
TEST_F(InputScanTest, TakeoutJsonShapes) {
    const std::string p46(46, 'p');  // a cut JSON's name: 46 characters and ".json"
    const std::string screenshot = "Screenshot_20201231-235959_Samsung Internet";
    struct Case {
        Names photos;
        std::string json;
        bool travels;
    } cases[] = {
        {{"IMG_1.JPG"}, "IMG_1.JPG.supplemental-metadata.json", true},
        {{"IMG_1(1).JPG"}, "IMG_1.JPG(1).json", true},
        {{"IMG_1(1).JPG"}, "IMG_1.JPG.supplemental-metadata(1).json", true},
        {{"IMG_1(1).JPG"}, "IMG_1(1).json", true},  // named after the stem
        {{"IMG_1.JPG"}, "IMG_1.JPG(1).json", false},
        {{"IMG_1(2).JPG"}, "IMG_1.JPG(1).json", false},
        {{screenshot + ".jpg"}, screenshot + ".jp.json", true},
        {{"PXL_20230412_153012345.jpg"}, "PXL_20230412_153012345.jpg.supplemental-metada.json",
         true},
        {{"IMG_1.JPG"}, "IMG_1.JPG.supplemental-metad.json", false},  // not cut at 51
        {{"가족여행_2023년_제주도_첫째날_바닷가에서_찍은_사진_모음.jpg"},
         "가족여행_2023년_제주도_첫째날_바닷가에서_찍은_사진_모음.jpg.suppleme.json", true},  // characters, not bytes
        {{p46 + "a.jpg", p46 + "b.jpg"}, p46 + ".json", false},
        {{p46 + "a.jpg", p46 + "a.mp4"}, p46 + ".json", true},  // one unit
    };
    Set(setting::kSearchAllType, kPhotosAndVideos);
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp_ / "in");
        for (const std::string& photo : c.photos) File("in/" + photo);
        File("in/" + c.json);
        Names expected = c.photos;
        if (c.travels) expected.push_back(c.json);
        EXPECT_EQ(ScanInOrder(), expected) << c.json;
    }
}

// A folder whose listing fails, at once or part-way, adds none of its files; the scan names it
// with the error, tells the reporter, and goes on with the other folders.
TEST_F(InputScanTest, AFolderThatCannotBeListedAddsNothingAndIsNamed) {
    for (const char* name :
         {"in/a.jpg", "in/b/c.jpg", "in/d/e.jpg", "in/d/f.jpg", "in/d/g.jpg", "in/d/h.jpg"})
        File(name);
    Set(setting::kInputDirectory, temp_ / "in");
    struct Reporter : JobReporter {
        void ReportUnreadableFolder(const std::string& path, int error) override {
            told.push_back(path + " " + std::to_string(error));
        }
        Names told;
    } reporter;
    const std::atomic<bool> never{false};
    InputScan scan(JobSettings::FromStore(), reporter, never);
    PathList files;
    SetListingFaultForTests(3, EIO);  // d, of four entries, fails at its fourth
    scan.ScanFolder(temp_ / "in", files);
    SetListingFaultForTests(0, 0);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], temp_ / "in/a.jpg");
    EXPECT_EQ(files[1], temp_ / "in/b/c.jpg");
    ASSERT_EQ(scan.UnreadableFolders().size(), 1u);
    EXPECT_EQ(scan.UnreadableFolders()[0].path, temp_ / "in/d");
    EXPECT_EQ(scan.UnreadableFolders()[0].error, EIO);
    EXPECT_EQ(reporter.told, Names{temp_ / "in/d" + " " + std::to_string(EIO)});
}

// Pairs form among listed photos and videos of one folder with one stem, byte for byte.
TEST_F(InputScanTest, PairGrouping) {
    struct Case {
        Names files;
        size_t units;  // of several files
    } cases[] = {
        {{"IMG_1.CR2", "IMG_1.JPG"}, 1},
        {{"IMG_1.HEIC", "IMG_1.MOV"}, 1},
        {{"PXL_1.jpg", "PXL_1.mp4", "PXL_1.dng"}, 1},
        {{"IMG_1.JPG", "IMG_1.txt"}, 0},      // a text file is never grouped
        {{"IMG_1.JPG", "img_1.CR2"}, 0},      // other bytes
        {{"a/IMG_1.JPG", "b/IMG_1.CR2"}, 0},  // other folders
        {{"IMG_1.JPG", "IMG_1.JPEG"}, 1},     // a JPG by two of its names
        {{"IMG_1.JPG", "IMG_2.CR2"}, 0},
        {{"IMG_1.JPG", "IMG_1.CR2", "IMG_2.JPG", "IMG_2.CR2"}, 2},
    };
    Set(setting::kSearchAllType, kAllFiles);
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp_ / "in");
        for (const std::string& name : c.files) File("in/" + name);
        FileUnits units;
        ScanInOrder("in", &units);
        EXPECT_EQ(units.KeptCount(), c.units) << c.files.front() << " ...";
    }
}

}  // namespace
}  // namespace sorvane
