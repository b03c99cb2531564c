#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/InputScan.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"

namespace sorvane {
namespace {

using Names = std::vector<std::string>;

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
    Names ScanInOrder(const std::string& input = "in") {
        std::string folder = temp_ / input;
        Set(setting::kInputDirectory, folder);
        std::vector<std::string> files;
        InputScan().ScanFolder(folder, files);
        Names relative;
        for (const std::string& path : files) {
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
          "in/Holiday.jpg/g.png", "in/.Thumbs.db", "in/.hidden.jpg", "in/.cache/h.jpg"})
        File(name);
    struct Case {
        uint32_t type;
        Names expected;
    } cases[] = {
        {0, {"a.jpg", "b.JPG", "e.JpG", "sub/f.jpg"}},
        {1,
         {"Holiday.jpg/g.png", "README", "a.jpg", "b.JPG", "c.jpeg", "d.png", "e.JpG",
          "sub/f.jpg"}},
        {2, {"Holiday.jpg/g.png", "README", "c.jpeg", "d.png"}},
        {3, {}},
        {77, {}},
    };
    for (const Case& c : cases) {
        Set(setting::kSearchAllType, c.type);
        EXPECT_EQ(Scan(), c.expected) << "SEARCH_ALL_TYPE " << c.type;
    }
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

TEST_F(InputScanTest, OutputFolderIsExcludedByCaseBlindPrefix) {
    for (const char* name : {"in/top.jpg", "in/Sorted/a.jpg", "in/SortedOld/b.jpg",
                             "in/sorted/c.jpg", "in/SORTED/deep/d.jpg", "in/Other/e.jpg"})
        File(name);
    Set(setting::kOutputDirectory, temp_ / "in/Sorted");
    EXPECT_EQ(Scan(), (Names{"Other/e.jpg", "top.jpg"}));
    Set(setting::kOutputDirectory, temp_ / "in/Sorted/");  // typed with a closing slash
    EXPECT_EQ(Scan(), (Names{"Other/e.jpg", "top.jpg"}));
}

TEST_F(InputScanTest, OutputNotLongerThanInputExcludesNothing) {
    File("in/2017/Sorted/a.jpg");
    File("in/2017/b.jpg");
    // Every sub-folder's path begins with the output folder here, yet it is not longer than
    // the input folder, so the exclusion does not apply.
    Set(setting::kOutputDirectory, temp_ / "in");
    EXPECT_EQ(Scan("in/2017"), (Names{"Sorted/a.jpg", "b.jpg"}));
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

TEST_F(InputScanTest, InvalidIgnorePatternSkipsNothing) {
    File("in/Backup/a.jpg");
    File("in/b.jpg");
    Set(setting::kIgnoreDirectory, "([");
    EXPECT_FALSE(InputScan().IgnorePatternValid());
    EXPECT_EQ(Scan(), (Names{"Backup/a.jpg", "b.jpg"}));
    EXPECT_NE(InvalidIgnorePatternMessage("([").find("'(['"), std::string::npos);

    Set(setting::kIgnoreDirectory, "");
    EXPECT_TRUE(InputScan().IgnorePatternValid());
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

}  // namespace
}  // namespace sorvane
