// Two users of one machine and an output folder both may write to (a family share, a group
// folder). The other user plants links where the user's files will go: at a target name, to
// another's copy of the very photo, and where a date folder will be, to a private folder of the
// user's. The user's copy or move, run as that unprivileged user, follows none of them: nothing
// is written outside the output folder, no source is removed, and the run says why it left the
// files where they are.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TestMedia.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::OtherUser;
using Tree = testing::FileTree;

constexpr uid_t kOtherUser = 65533;

// Gives a folder and everything in it to a user.
void GiveTo(const std::string& folder, uid_t uid, gid_t gid) {
    ASSERT_EQ(lchown(folder.c_str(), uid, gid), 0) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
}

class SharedOutputTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!user_.Problem().empty()) GTEST_SKIP() << user_.Problem();
        ASSERT_EQ(chmod(root_.Path().c_str(), 0755), 0);
        // The user's photos, settings and private folder, the user's alone.
        testing::WriteJpeg(In("a.JPG"), testing::Photo("2008:05:30 10:00:00", "alone"));
        testing::WriteJpeg(In("P.JPG"), testing::Photo("2008:05:30 11:00:00", "pair photo"));
        testing::WriteFile(In("P.CR2"),
                           testing::TiffBytes(testing::Photo("2008:05:30 11:00:00", "raw")));
        testing::WriteFile(In("P.CR2.xmp"), "edits");
        testing::WriteJpeg(In("b.JPG"), testing::Photo("2008:05:31 10:00:00", "next day"));
        testing::WriteJpeg(In("c.JPG"), testing::Photo("2008:06:01 10:00:00", "fine"));
        testing::WriteFile(root_ / "private/mine.jpg", "private photo");
        SettingsStore().WriteString(setting::kInputDirectory, In());
        SettingsStore().WriteString(setting::kOutputDirectory, root_ / "shared");
        SettingsStore().WriteDword(setting::kSearchAllType,
                                   static_cast<uint32_t>(FileTypeChoice::PhotosAndVideos));
        for (const char* folder : {"in", "private"})
            GiveTo(root_ / folder, user_.Uid(), user_.Gid());
        GiveTo(config_.Path(), user_.Uid(), user_.Gid());
        // Where both may write, and where the results of the run go.
        for (const char* folder : {"shared", "results"}) {
            fs::create_directories(root_ / folder);
            ASSERT_EQ(chmod((root_ / folder).c_str(), 0777), 0);
        }
        fs::create_directories(root_ / "theirs");
        GiveTo(root_ / "theirs", kOtherUser, kOtherUser);
        input_ = testing::ReadTree(In());
    }

    std::string In(const std::string& name = "") const { return root_ / ("in/" + name); }

    // Runs a shell command as the other user; false when it failed.
    bool AsOther(const std::string& command) { return other_.Run(command) == 0; }

    Tree Outside() const {
        Tree outside;
        for (const char* folder : {"in", "private", "theirs"})
            for (const auto& [name, content] : testing::ReadTree(root_ / folder))
                outside[std::string(folder) + "/" + name] = content;
        return outside;
    }

    OtherUser user_;  // nobody
    OtherUser other_{kOtherUser, kOtherUser};
    testing::ScopedConfigHome config_;
    testing::TempFolder root_;
    Tree input_;
};

TEST_P(SharedOutputTest, AnotherUsersLinksAreNeverFollowed) {
    const std::string command = GetParam();
    const std::string shared = root_ / "shared";
    // Another's copies of two of the photos, linked at the names they will get; and a link where
    // the next day's folder will be, to the user's private folder.
    ASSERT_TRUE(AsOther("cp " + In("a.JPG") + " " + In("P.CR2") + " " + root_ / "theirs" +
                        " && mkdir -m 0777 " + shared + "/2008-05-30 && ln -s " +
                        root_ / "theirs/a.JPG" + " " + shared + "/2008-05-30/a.JPG && ln -s " +
                        root_ / "theirs/P.CR2" + " " + shared + "/2008-05-30/P.CR2 && ln -s " +
                        root_ / "private" + " " + shared + "/2008-05-31"))
        << "the other user could not plant the links";
    const Tree outside = Outside();

    const std::string results = root_ / "results";
    const int exitCode =
        user_.Run("XDG_CONFIG_HOME=" + config_.Path() + " " + user_.Reachable(testing::CliPath()) +
                  " " + command + " >" + results + "/out 2>" + results + "/err");
    ASSERT_GE(exitCode, 0) << "the command could not be run as nobody";
    EXPECT_EQ(exitCode, 2);
    const std::string verb = command == std::string("copy") ? "복사" : "이동";
    const auto LeftLine = [&](const std::string& name, const std::string& target) {
        return "링크가 있어 건너뜀\t" + In(name) + "\t" +
               (target.empty() ? "" : shared + "/2008-05-30/" + target) + "\n";
    };
    EXPECT_EQ(testing::ReadFile(results + "/out"),
              "작업이 끝났습니다: 6건 중 1건 " + verb + ", 0건 이미 있음, 5건 남김\n5개의 파일이 " +
                  verb + "되지 않았습니다 (링크가 있어 건너뜀 5개).\n");
    EXPECT_EQ(testing::ReadFile(results + "/err"),
              "출력 폴더 안에 폴더를 만들 수 없습니다.\n폴더: " + shared +
                  "/2008-05-31\n이유: 폴더 자리에 링크가 있습니다.\n" + LeftLine("a.JPG", "a.JPG") +
                  LeftLine("b.JPG", "") + LeftLine("P.CR2", "P.CR2") + LeftLine("P.JPG", "P.JPG") +
                  LeftLine("P.CR2.xmp", "P.CR2.xmp"))
        << "the folder named with why, then every file left, with where it was to go";

    EXPECT_EQ(testing::ReadFile(shared + "/2008-06-01/c.JPG"), input_["c.JPG"]);
    Tree expectedOutside = outside;
    if (command == std::string("move")) expectedOutside.erase("in/c.JPG");
    EXPECT_EQ(Outside(), expectedOutside)
        << "nothing written outside the output, no source removed but the one placed";
    EXPECT_EQ(fs::read_symlink(shared + "/2008-05-30/a.JPG"), root_ / "theirs/a.JPG");
    EXPECT_EQ(fs::read_symlink(shared + "/2008-05-31"), root_ / "private");
    std::vector<std::string> files;  // what the run left in the output, links aside
    for (const auto& entry : fs::recursive_directory_iterator(shared))
        if (!entry.is_symlink() && entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(shared).string());
    EXPECT_EQ(files, std::vector<std::string>{"2008-06-01/c.JPG"});
}

INSTANTIATE_TEST_SUITE_P(Commands, SharedOutputTest, ::testing::Values("copy", "move"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sorvane
