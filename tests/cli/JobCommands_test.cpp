#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FolderRules.h"
#include "platform/RegistryFile.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/TestMedia.h"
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
    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
    Tree input_;
};

TEST_F(JobCommands, PreviewListsThePlanInNameOrderAndTheCollisionLine) {
    CliResult preview = RunCli({"preview"});
    EXPECT_EQ(preview.exitCode, 0) << preview.err;
    EXPECT_EQ(
        Lines(preview.out),
        (std::vector<std::string>{
            In("a/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG") + "\t예정\t촬영 시각",
            In("b/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG") + "\t이름 중복\t촬영 시각",
            In("b/IMG_2.JPG") + "\t" + Out("2017-06-26/IMG_2.JPG") + "\t예정\t촬영 시각",
            "총 3개 파일: 예정 2개, 이름 중복 1개. '이동/복사'를 누르면 2개 파일을 출력 디렉토리에 "
            "정리합니다. 이름 중복인 1개는 옮기지 않습니다. 설정을 다시 조정하세요!"}));
    EXPECT_FALSE(fs::exists(Out()));

    fs::remove(In("b/IMG_1.JPG"));
    EXPECT_EQ(Lines(RunCli({"preview"}).out).back(),
              "총 2개 파일: 예정 2개. '이동/복사'를 누르면 2개 파일을 출력 디렉토리에 정리합니다.");
}

// A file-type choice this program does not know takes no file.
constexpr uint32_t kNoFileType = 77;

TEST_F(JobCommands, PreviewOfNothingSaysSoAndWithoutFoldersFails) {
    Set(setting::kSearchAllType, kNoFileType);
    CliResult nothing = RunCli({"preview"});
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_EQ(nothing.out, "현재 설정 조건에서 검색된 파일이 하나도 없습니다\n");
    EXPECT_EQ(nothing.err, "");  // an empty scan is no message in the preview

    for (const char* folder : {setting::kInputDirectory, setting::kOutputDirectory}) {
        Set(setting::kInputDirectory, In());
        Set(setting::kOutputDirectory, Out());
        Set(folder, "");
        CliResult noFolders = RunCli({"preview"});
        EXPECT_EQ(noFolders.exitCode, 1) << folder;
        EXPECT_EQ(noFolders.out, "현재 설정 조건에서 검색된 파일이 하나도 없습니다\n");
        EXPECT_EQ(noFolders.err, "입력 또는 출력 디렉토리가 이상합니다\n");
    }
}

// A copy or move that leaves files behind says how many of how many went where, why the others
// stayed, lists them on standard error and exits with 2; a rerun over its own earlier work
// counts what is already there.
TEST_F(JobCommands, CopyAndMoveTellWhatStayedBehindAndExitWithTwo) {
    struct Case {
        const char* command;
        std::string out;
        Tree input, output;
    };
    const Tree arranged = {{"2017-06-25/IMG_1.JPG", input_["a/IMG_1.JPG"]},
                           {"2017-06-26/IMG_2.JPG", input_["b/IMG_2.JPG"]}};
    const Case cases[] = {
        {"copy",
         "작업이 끝났습니다: 3건 중 2건 복사, 0건 이미 있음, 1건 남김\n"
         "1개의 파일이 복사되지 않았습니다 (이름 중복 1개).\n",
         input_, arranged},
        // The copy's rerun finds two files already there and the third still colliding.
        {"copy",
         "작업이 끝났습니다: 3건 중 0건 복사, 2건 이미 있음, 1건 남김\n"
         "1개의 파일이 복사되지 않았습니다 (이름 중복 1개).\n",
         input_, arranged},
        // Moving over the copies removes the sources they hold already.
        {"move",
         "작업이 끝났습니다: 3건 중 0건 이동, 2건 이미 있음, 1건 남김\n"
         "1개의 파일이 이동되지 않았습니다 (이름 중복 1개).\n",
         {{"b/IMG_1.JPG", input_["b/IMG_1.JPG"]}},
         arranged},
    };
    for (const Case& c : cases) {
        CliResult run = RunCli({c.command});
        EXPECT_EQ(run.exitCode, 2) << c.command << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.command;
        // No usage text, no message: the file left behind, with why and where it was to go.
        EXPECT_EQ(run.err,
                  "이름 중복\t" + In("b/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG") + "\n")
            << c.command;
        EXPECT_EQ(testing::ReadTree(In()), c.input) << c.command;
        EXPECT_EQ(testing::ReadTree(Out()), c.output) << c.command;
    }
    // Under a name of its own, the file left behind follows cleanly.
    fs::rename(In("b/IMG_1.JPG"), In("b/IMG_3.JPG"));
    CliResult last = RunCli({"move"});
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(last.out, "모든 작업(총 1건)이 완료되었습니다.\n");
    EXPECT_EQ(last.err, "");
}

TEST_F(JobCommands, PreviewTellsOfTargetsAlreadyInPlace) {
    ASSERT_EQ(RunCli({"copy"}).exitCode, 2);
    CliResult preview = RunCli({"preview"});
    EXPECT_EQ(preview.exitCode, 0);
    EXPECT_EQ(Lines(preview.out).back(),
              "총 3개 파일: 이미 있음 2개, 이름 중복 1개. 이동/복사할 파일이 없습니다. 이미 있는 "
              "2개는 복사하지 않고, 이동하면 원본만 지웁니다. 이름 중복인 1개는 옮기지 않습니다. "
              "설정을 다시 조정하세요!");
}

TEST_F(JobCommands, MoveWithoutCollisionsEmptiesTheInputTree) {
    fs::rename(In("b/IMG_1.JPG"), In("b/IMG_3.JPG"));
    Set(setting::kDeleteEmptyDirectory, 1u);
    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 0) << move.err;
    EXPECT_EQ(move.out, "모든 작업(총 3건)이 완료되었습니다.\n");
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.JPG", input_["a/IMG_1.JPG"]},
                                              {"2017-06-25/IMG_3.JPG", input_["b/IMG_1.JPG"]},
                                              {"2017-06-26/IMG_2.JPG", input_["b/IMG_2.JPG"]}}));
    EXPECT_TRUE(testing::ReadTree(In()).empty());
    EXPECT_FALSE(fs::exists(In("a")));  // emptied by the move, so removed
    EXPECT_FALSE(fs::exists(In("b")));
}

TEST_F(JobCommands, RunsThatEndEarlyExitWithOne) {
    Set(setting::kSearchAllType, kNoFileType);
    CliResult noFiles = RunCli({"copy"});
    EXPECT_EQ(noFiles.exitCode, 1);
    EXPECT_EQ(noFiles.err, "설정하신 디렉토리에 현재 탐색 조건에 맞는 파일이 하나도 없습니다 !\n");
    EXPECT_EQ(noFiles.out, "");

    Set(setting::kOutputDirectory, "");
    CliResult noFolders = RunCli({"move"});
    EXPECT_EQ(noFolders.exitCode, 1);
    EXPECT_EQ(noFolders.err, "입력 또는 출력 디렉토리가 이상합니다\n");
    EXPECT_EQ(testing::ReadTree(In()), input_);

    for (const char* command : {"copy", "move", "preview"}) {
        CliResult usage = RunCli({command, "now"});
        EXPECT_EQ(usage.exitCode, 2) << command;
        EXPECT_NE(usage.err.find("usage: sorvane-cli"), std::string::npos) << command;
    }
}

// A date folder that cannot be made (a file stands in its place) leaves its files behind: the
// folder is named on standard error with why, the other files are placed, and the run exits
// with 2 having changed nothing for the files it left.
TEST_F(JobCommands, AFolderThatCannotBeMadeLeavesItsFilesAndTheRunGoesOn) {
    fs::rename(In("b/IMG_1.JPG"), In("b/IMG_3.JPG"));
    testing::WriteFile(Out("2017-06-26"), "a file where the day's folder would go");
    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 2);
    EXPECT_EQ(move.out,
              "작업이 끝났습니다: 3건 중 2건 이동, 0건 이미 있음, 1건 남김\n"
              "1개의 파일이 이동되지 않았습니다 (폴더를 만들 수 없음 1개).\n");
    EXPECT_EQ(move.err, "출력 폴더 안에 폴더를 만들 수 없습니다.\n폴더: " + Out("2017-06-26") +
                            "\n이유: 폴더가 아닙니다 (같은 이름의 파일이 있습니다).\n"
                            "폴더를 만들 수 없음\t" +
                            In("b/IMG_2.JPG") + "\t\n");
    EXPECT_EQ(testing::ReadFile(In("b/IMG_2.JPG")), input_["b/IMG_2.JPG"]);
    EXPECT_EQ(testing::ReadTree(Out("2017-06-25")).size(), 2u);
}

// An output folder the run cannot write into is named with why, and nothing starts.
TEST_F(JobCommands, AnOutputThatCannotBeWrittenIsNamedAndTheRunExitsWithOne) {
    fs::create_directories(temp_ / "locked");
    testing::TmpfsMount mount = testing::TmpfsMount::ReadOnly(temp_ / "locked");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
    Set(setting::kOutputDirectory, temp_ / "locked/out");
    for (const char* command : {"move", "preview"}) {
        CliResult run = RunCli({command});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.err, "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + temp_ / "locked/out" +
                               "\n이유: 읽기 전용 파일 시스템입니다.\n")
            << command;
    }
    EXPECT_EQ(testing::ReadTree(In()), input_);
}

// The same for an output folder where the user may not make anything, as a user other than root.
TEST_F(JobCommands, AnOutputWithoutRightsIsNamedWithWhy) {
    testing::OtherUser nobody;
    if (!nobody.Problem().empty()) GTEST_SKIP() << nobody.Problem();
    testing::TempFolder shared;  // where nobody may write its error output
    chmod(shared.Path().c_str(), 0777);
    for (const std::string& folder :
         {temp_.Path(), In(), In("a"), In("b"), config_.Path(), config_.Path() + "/sorvane"})
        chmod(folder.c_str(), 0755);
    chmod(RegistryFile::DefaultPath().c_str(), 0644);  // the settings, for nobody to read
    const int exitCode =
        nobody.Run("XDG_CONFIG_HOME=" + config_.Path() + " " +
                   nobody.Reachable(testing::CliPath()) + " copy 2>" + shared.Path() + "/err");
    ASSERT_GE(exitCode, 0) << "the command could not be run as nobody";
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(testing::ReadFile(shared.Path() + "/err"),
              "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + Out() +
                  "\n이유: 이 폴더에 대한 권한이 없습니다.\n");
    EXPECT_FALSE(fs::exists(Out()));
}

// A sub-folder the user may not list and a file the user may not read, as another user leaves
// them on a shared disk: the run names each with its path and why on standard error, counts
// them on the left-behind line, copies the rest and exits with 2. Run as nobody: root reads
// everything.
TEST_F(JobCommands, UnreadableFoldersAndFilesAreNamedCountedAndExitWithTwo) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can leave a folder the user cannot list";
    Photo("b/private/IMG_9.JPG", "2017:06:27 09:00:00", "private");
    testing::WriteFile(In("b/secret.jpg"), "a photo of someone else's");
    chmod(In("b/private").c_str(), 0700);
    chmod(In("b/secret.jpg").c_str(), 0600);
    fs::create_directories(Out());
    for (const std::string& folder : {temp_.Path(), In(), In("a"), In("b")})
        chmod(folder.c_str(), 0755);
    chmod(Out().c_str(), 0777);
    // nobody runs a copy of the program from a folder it may reach, with the settings, which
    // it may read, and writes its output where it may.
    testing::TempFolder reachable;
    chmod(reachable.Path().c_str(), 0777);
    testing::OtherUser nobody;
    if (!nobody.Problem().empty()) GTEST_SKIP() << nobody.Problem();
    const std::string program = nobody.Reachable(testing::CliPath());
    for (const std::string& folder : {config_.Path(), config_.Path() + "/sorvane"})
        chmod(folder.c_str(), 0755);
    chmod(RegistryFile::DefaultPath().c_str(), 0644);
    // The run's journal and the hashes of known files go where nobody may write them.
    const auto runAsNobody = [&](const std::string& command) {
        return nobody.Run("XDG_CONFIG_HOME=" + config_.Path() +
                          " XDG_STATE_HOME=" + (reachable / "state") +
                          " XDG_CACHE_HOME=" + (reachable / "cache") + " " + program + " " +
                          command + " >" + (reachable / "out") + " 2>" + (reachable / "err"));
    };
    // The preview's summary counts the folder beside the files.
    const int previewCode = runAsNobody("preview --json");
    if (previewCode < 0) GTEST_SKIP() << "cannot run a command as nobody here (no setpriv)";
    EXPECT_EQ(previewCode, 0);
    const std::vector<std::string> objects = Lines(testing::ReadFile(reachable / "out"));
    ASSERT_FALSE(objects.empty());
    // The folder is an object of its own, before the files.
    const nlohmann::json folder = nlohmann::json::parse(objects.front());
    EXPECT_EQ(folder.value("folder", ""), In("b/private"));
    EXPECT_EQ(folder.value("state", ""), "unreadable");
    EXPECT_EQ(folder.value("error", ""), "EACCES");
    const nlohmann::json summary = nlohmann::json::parse(objects.back()).at("summary");
    EXPECT_EQ(summary.at("unreadable_folders"), 1);
    EXPECT_EQ(summary.at("left"), 1);

    const int exitCode = runAsNobody("copy");
    EXPECT_EQ(exitCode, 2);
    EXPECT_EQ(testing::ReadFile(reachable / "out"),
              "작업이 끝났습니다: 4건 중 2건 복사, 0건 이미 있음, 2건 남김\n"
              "2개의 파일이 복사되지 않았습니다 (이름 중복 1개, 읽을 수 없는 폴더 1개, 읽을 수 "
              "없는 파일 1개).\n");
    // The folder and the file as the scan and the run meet them, then every file left behind.
    EXPECT_EQ(testing::ReadFile(reachable / "err"),
              "sorvane-cli: cannot read the folder " + In("b/private") +
                  ": Permission denied; its files are left out\n"
                  "sorvane-cli: cannot read " + In("b/secret.jpg") + ": Permission denied\n"
                  "이름 중복\t" + In("b/IMG_1.JPG") + "\t" + Out("2017-06-25/IMG_1.JPG") + "\n"
                  "읽을 수 없는 파일\t" + In("b/secret.jpg") + "\t\n");
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.JPG", input_["a/IMG_1.JPG"]},
                                              {"2017-06-26/IMG_2.JPG", input_["b/IMG_2.JPG"]}}));
}

// Files that would not fit the output's disk: refused before anything is done, naming the room
// needed and free, unless told to start anyway; then the run stops at once on the full disk.
TEST_F(JobCommands, ARunThatWouldNotFitIsRefusedUnlessToldAndStopsOnTheFullDisk) {
    fs::remove_all(In());
    testing::WriteFile(In("a.bin"), std::string(100 * 1024, 'a'));
    testing::WriteFile(In("b.bin"), std::string(400 * 1024, 'b'));
    Set(setting::kSearchAllType, 1u);
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    fs::create_directories(Out());
    testing::TmpfsMount mount = testing::TmpfsMount::Small(Out(), "256k");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    CliResult refused = RunCli({"copy"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "출력 폴더의 디스크에 남은 공간(256.0 KB)이 이 작업에 필요한 공간(500.0 KB)보다 "
              "적습니다.\nsorvane-cli: nothing was done; --no-space-check starts the run anyway\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(testing::ReadTree(Out()).empty());

    CliResult full = RunCli({"copy", "--no-space-check"});
    EXPECT_EQ(full.exitCode, 2) << full.err;
    EXPECT_EQ(full.out,
              "디스크가 가득 차서 작업을 멈췄습니다: 2건 중 1건 복사, 0건 이미 있음, 1건 남김\n"
              "1개의 파일이 복사되지 않았습니다 (디스크 공간 부족 1개). 남은 파일에 400.0 KB의 "
              "공간이 더 필요합니다.\n");
    EXPECT_EQ(full.err, "디스크 공간 부족\t" + In("b.bin") + "\t" + Out("b.bin") + "\n");
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"a.bin", std::string(100 * 1024, 'a')}}));
    EXPECT_EQ(RunCli({"copy", "--no-space-check", "now"}).exitCode, 2);  // usage
}

// Ctrl+C stops a run after the file in hand: what was done stays, the rest is listed, exit 2.
TEST_F(JobCommands, AnInterruptStopsTheRunAfterTheFileInHand) {
    fs::remove_all(In());
    constexpr size_t kFiles = 3000;
    for (size_t i = 0; i < kFiles; ++i)
        testing::WriteFile(In("f" + std::to_string(i)), std::to_string(i));  // none known
    Set(setting::kSearchAllType, 1u);
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    testing::RunningCli copy({"copy"});
    // Until the first file has arrived; a run that never gets there is caught below.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((!fs::exists(Out()) || fs::is_empty(Out())) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    copy.Signal(SIGINT);
    CliResult stopped = copy.Finish();
    const size_t copied = testing::ReadTree(Out()).size();
    if (copied == kFiles) GTEST_SKIP() << "the run ended before the interrupt came";
    EXPECT_EQ(stopped.exitCode, 2) << stopped.err;
    const std::vector<std::string> out = Lines(stopped.out);
    ASSERT_EQ(out.size(), 2u) << stopped.out;
    EXPECT_EQ(out[0], "작업을 중지했습니다: " + std::to_string(kFiles) + "건 중 " +
                          std::to_string(copied) + "건 완료.");
    const std::vector<std::string> left = Lines(stopped.err);
    EXPECT_EQ(left.size(), kFiles - copied);
    for (const std::string& line : left) EXPECT_EQ(line.rfind("중지로 남음\t" + In("f"), 0), 0u);
}

// A phone's and a camera's folder: a live photo, a RAW and JPG pair with their sidecars, a
// screenshot dated by its name, and names that meet in the output; moved with numbering, every
// file arrives byte for byte and the input is empty.
TEST_F(JobCommands, MoveArrangesPairsSidecarsAndNumberedNamesByteForByte) {
    fs::remove_all(In());
    const std::string heic = testing::ReadFile(testing::HeicFixturePath());  // 2022-03-04
    testing::WriteFile(In("phone/IMG_0001.HEIC"), heic);
    testing::WriteFile(In("phone/IMG_0001.MOV"),
                       testing::Mp4Bytes(testing::LocalTime(2021, 1, 1), "live"));
    testing::WriteFile(In("phone/IMG_0001.AAE"), "edits");
    testing::WriteFile(In("phone/Screenshot_20230412-153012.png"), "no EXIF");
    testing::WriteFile(In("camera/DSC_0001.NEF"),
                       testing::TiffBytes(testing::Photo("2022:03:04 09:00:00", "raw")));
    Photo("camera/DSC_0001.JPG", "2022:03:04 09:00:00", "jpg");
    testing::WriteFile(In("camera/DSC_0001.NEF.xmp"), "raw edits");
    Photo("camera/old/DSC_0001.JPG", "2022:03:04 10:00:00", "another day's first");
    testing::WriteFile(In("notes.txt"), "not a photo");
    Set(setting::kSearchAllType, static_cast<uint32_t>(FileTypeChoice::PhotosAndVideos));
    Set(setting::kNumberCollisions, 1u);
    Set(setting::kDeleteEmptyDirectory, 1u);
    const Tree input = testing::ReadTree(In());

    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 0) << move.err;
    EXPECT_EQ(move.out, "모든 작업(총 8건)이 완료되었습니다.\n");
    EXPECT_EQ(testing::ReadTree(Out()),
              (Tree{{"2022-03-04/DSC_0001.JPG", input.at("camera/DSC_0001.JPG")},
                    {"2022-03-04/DSC_0001.NEF", input.at("camera/DSC_0001.NEF")},
                    {"2022-03-04/DSC_0001.NEF.xmp", "raw edits"},
                    {"2022-03-04/DSC_0001_2.JPG", input.at("camera/old/DSC_0001.JPG")},
                    {"2022-03-04/IMG_0001.AAE", "edits"},
                    {"2022-03-04/IMG_0001.HEIC", heic},
                    {"2022-03-04/IMG_0001.MOV", input.at("phone/IMG_0001.MOV")},
                    {"2023-04-12/Screenshot_20230412-153012.png", "no EXIF"}}));
    EXPECT_EQ(testing::ReadTree(In()), (Tree{{"notes.txt", "not a photo"}}));
    EXPECT_FALSE(fs::exists(In("phone")));
}

// A pair whose name another file holds stays whole in the input; the exit code says so.
TEST_F(JobCommands, PairThatMeetsAnotherFileIsLeftWhole) {
    fs::remove_all(In());
    Photo("IMG_1.JPG", "2017:06:25 10:30:00", "jpg");
    testing::WriteFile(In("IMG_1.CR2"),
                       testing::TiffBytes(testing::Photo("2017:06:25 10:30:00", "raw")));
    testing::WriteFile(Out("2017-06-25/IMG_1.CR2"), "another camera's RAW");
    Set(setting::kSearchAllType, static_cast<uint32_t>(FileTypeChoice::PhotosAndVideos));
    const Tree input = testing::ReadTree(In());
    EXPECT_EQ(Lines(RunCli({"preview"}).out).back(),
              "총 2개 파일: 이름 중복 2개. 이동/복사할 파일이 없습니다. 이름 중복인 2개는 옮기지 "
              "않습니다. 설정을 다시 조정하세요!");
    CliResult move = RunCli({"move"});
    EXPECT_EQ(move.exitCode, 2);
    EXPECT_EQ(move.out,
              "작업이 끝났습니다: 2건 중 0건 이동, 0건 이미 있음, 2건 남김\n"
              "2개의 파일이 이동되지 않았습니다 (이름 중복 2개).\n");
    EXPECT_EQ(testing::ReadTree(In()), input);
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/IMG_1.CR2", "another camera's RAW"}}));
}

// The list of files left behind shows control characters in their names escaped.
TEST_F(JobCommands, TheLeftFileListEscapesControlCharacters) {
    fs::remove_all(In());
    testing::WriteFile(In("a/x.txt"), "first");
    testing::WriteFile(In("b\x1b[2J/x.txt"), "second");
    Set(setting::kSearchAllType, 1u);
    Set(setting::kFolderCreateOption, FolderRuleNumber(FolderRule::WithoutDateFolders));
    CliResult run = RunCli({"copy"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "이름 중복\t" + In("b\\x1b[2J/x.txt") + "\t" + Out("x.txt") + "\n");
}

}  // namespace
}  // namespace sorvane
