#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::RunCli;
using Tree = testing::FileTree;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class JobCommands : public ::testing::Test {
protected:
    JobCommands() {
        Set(setting::kInputDirectory, In());
        Set(setting::kOutputDirectory, Out());
        Photo("a/IMG_1.JPG", "2017:06:25 10:30:00", "first");
        Photo("b/IMG_1.JPG", "2017:06:25 11:30:00", "second");
        Photo("b/IMG_2.JPG", "2017:06:26 09:00:00", "third");
        input_ = testing::ReadTree(In());
    }

    void Set(const char* name, uint32_t number) { SettingsStore().WriteDword(name, number); }
    void Set(const char* name, const std::string& text) { SettingsStore().WriteString(name, text); }
    std::string In(const std::string& relative = "") const { return Below("in", relative); }
    std::string Out(const std::string& relative = "") const { return Below("out", relative); }
    std::string Below(const std::string& top, const std::string& relative) const {
        return relative.empty() ? temp_ / top : temp_ / (top + "/" + relative);
    }
    void Photo(const std::string& relative, const std::string& dateTime,
               const std::string& pixels) {
        testing::TestPhoto photo;
        photo.dateTimeOriginal = dateTime;
        photo.pixels = pixels;
        testing::WriteJpeg(In(relative), photo);
    }
    // The folder ("a" or "b") whose IMG_1.JPG the scan meets first.
    std::string FirstColliding() {
        CliResult preview = RunCli({"preview"});
        for (const std::string& line : Lines(preview.out))
            if (line.find("/IMG_1.JPG\t") != std::string::npos)
                return fs::path(line.substr(0, line.find('\t'))).parent_path().filename();
        return "";
    }

    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
    Tree input_;
};

TEST_F(JobCommands, PreviewListsThePlanAndTheCollisionLine) {
    CliResult preview = RunCli({"preview"});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    std::vector<std::string> lines = Lines(preview.out);
    ASSERT_EQ(lines.size(), 4u) << preview.out;
    EXPECT_EQ(lines.back(),
              "1개의 파일이 이름 중복으로 인해 이동/복사되지 않습니다. 설정을 다시 조정하세요!");
    std::vector<std::string> rows(lines.begin(), lines.end() - 1);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows,
              (std::vector<std::string>{In("a/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG"),
                                        In("b/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG"),
                                        In("b/IMG_2.JPG") + "\t" + Out("2017-06-26/IMG_2.JPG")}));
    EXPECT_FALSE(fs::exists(Out()));

    fs::remove(In("b/IMG_1.JPG"));
    EXPECT_EQ(Lines(RunCli({"preview"}).out).back(),
              "모든 파일이 중복없이 설정한 규칙대로 재배치될 수 있습니다. '이동/복사'를 눌러 "
              "작업을 시작하세요. ");
}

TEST_F(JobCommands, PreviewOfNothingSaysSo) {
    Set(setting::kSearchAllType, 3u);
    CliResult nothing = RunCli({"preview"});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.out, "현재 설정 조건에서 검색된 파일이 하나도 없습니다\n");
    EXPECT_EQ(nothing.err, "");  // an empty scan is no message in the preview

    Set(setting::kInputDirectory, "");
    CliResult noFolders = RunCli({"preview"});
    EXPECT_EQ(noFolders.out, "현재 설정 조건에서 검색된 파일이 하나도 없습니다\n");
    EXPECT_EQ(noFolders.err, "입력 또는 출력 디렉토리가 이상합니다\n");
}

TEST_F(JobCommands, CopyArrangesTheTreeAndKeepsTheSources) {
    std::string first = FirstColliding();
    CliResult copy = RunCli({"copy"});
    EXPECT_EQ(copy.exitCode, 0) << copy.err;
    EXPECT_EQ(copy.out, "모든 작업(총 3건)이 완료되었습니다.\n");
    EXPECT_EQ(copy.err, "");
    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{{"2017-06-25/IMG_1.JPG", input_[first + "/IMG_1.JPG"]},
                    {"2017-06-26/IMG_2.JPG", input_["b/IMG_2.JPG"]}}));
    EXPECT_EQ(testing::ReadTree(In()), input_);
}

TEST_F(JobCommands, MoveLeavesOnlyTheCollidingFileBehind) {
    std::string first = FirstColliding(), second = first == "a" ? "b" : "a";
    Set(setting::kDeleteEmptyDirectory, 1u);
    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 0) << move.err;
    EXPECT_EQ(move.out, "모든 작업(총 3건)이 완료되었습니다.\n");
    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{{"2017-06-25/IMG_1.JPG", input_[first + "/IMG_1.JPG"]},
                    {"2017-06-26/IMG_2.JPG", input_["b/IMG_2.JPG"]}}));
    EXPECT_EQ(testing::ReadTree(In()),
              (Tree{{second + "/IMG_1.JPG", input_[second + "/IMG_1.JPG"]}}));
    EXPECT_FALSE(fs::exists(In(first)));  // emptied by the move, so removed
    EXPECT_TRUE(fs::exists(In(second)));
}

TEST_F(JobCommands, RunsThatEndEarlyExitWithOne) {
    Set(setting::kSearchAllType, 3u);
    CliResult noFiles = RunCli({"copy"});
    EXPECT_EQ(noFiles.exitCode, 1);
    EXPECT_EQ(noFiles.err, "설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !\n");
    EXPECT_EQ(noFiles.out, "");

    Set(setting::kOutputDirectory, "");
    CliResult noFolders = RunCli({"move"});
    EXPECT_EQ(noFolders.exitCode, 1);
    EXPECT_EQ(noFolders.err, "입력 또는 출력 디렉토리가 이상합니다\n");
    EXPECT_EQ(testing::ReadTree(In()), input_);

    EXPECT_EQ(RunCli({"copy", "now"}).exitCode, 2);
    EXPECT_EQ(RunCli({"preview", "now"}).exitCode, 2);
}

TEST_F(JobCommands, RefusedFolderCreationEndsTheRunWithOne) {
    fs::create_directories(temp_ / "locked");
    testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(temp_ / "locked");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    Set(setting::kOutputDirectory, temp_ / "locked/out");
    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 1);
    EXPECT_EQ(move.err,
              "파일 생성에 실패했습니다. 관리자 권한이 필요한 디렉토리는 출력 디렉토리로 지정하지 "
              "마세요!\n");
    EXPECT_EQ(move.out, "");
    EXPECT_EQ(testing::ReadTree(In()), input_);
}

}  // namespace
}  // namespace sorvane
