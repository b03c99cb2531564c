// How an executing run ends, and what it tells: all done only when every file is in place; a
// stop after the unit in hand; a full disk at once; folders that cannot be used, named with why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/FolderCheck.h"
#include "engine/JobRunner.h"
#include "engine/Messages.h"
#include "engine/PathList.h"
#include "engine/SpaceCheck.h"
#include "settings/SettingNames.h"
#include "tests/engine/JobFixture.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::LocalTime;
using testing::RecordingReporter;
using testing::Strings;
using Tree = testing::FileTree;
constexpr TransferMode kCopy = TransferMode::Copy, kMove = TransferMode::Move;

class RunEndTest : public testing::JobFixture {
protected:
    RunEndTest() { Set(setting::kSearchAllType, 1u); }

    // Files a.txt, b.txt, c.txt ... of one day, one unit each.
    void Files(int count, const std::string& content = "x") {
        for (int i = 0; i < count; ++i)
            FileAt(std::string(1, static_cast<char>('a' + i)) + ".txt", content,
                   LocalTime(2017, 6, 25));
    }
    // Mounts a tmpfs over a folder for the test's life; false where that cannot be done here.
    bool Mount(testing::TmpfsMount mount) {
        mounts_.push_back(std::move(mount));
        return mounts_.back().Mounted();
    }
};

TEST_F(RunEndTest, AllDoneIsSaidOnlyWhenEveryFileIsInPlace) {
    Files(3);
    JobRunner first(kCopy, reporter_);
    EXPECT_EQ(RunToEnd(first), JobRunner::StepResult::Completed);
    EXPECT_TRUE(first.Succeeded());
    EXPECT_EQ(reporter_.completions, Strings{"모든 작업(총 3건)이 완료되었습니다."});
    EXPECT_TRUE(reporter_.leftBehind.empty());

    // Files already there are in place too; a file whose name another holds is not.
    FileAt("sub/c.txt", "another c", LocalTime(2017, 6, 25));
    RecordingReporter again;
    JobRunner second(kMove, again);
    EXPECT_EQ(RunToEnd(second), JobRunner::StepResult::Completed);
    EXPECT_FALSE(second.Succeeded());
    EXPECT_EQ(again.completions,
              Strings{"작업이 끝났습니다: 4건 중 0건 이동, 3건 이미 있음, 1건 남김"});
    EXPECT_EQ(again.leftBehind, Strings{"1개의 파일이 이동되지 않았습니다 (이름 중복 1개)."});
}

// A stop asked for while a unit is in hand takes effect before the next: the unit is finished,
// the others stay where they are, and the run says how far it came.
TEST_F(RunEndTest, AStopEndsTheRunAfterTheUnitInHand) {
    Files(4);
    JobRunner runner(kCopy, reporter_);
    runner.StartRun();
    ASSERT_EQ(runner.PlanNextFile(), JobRunner::StepResult::FileDone);
    runner.RequestStop();  // while the first file is copied
    runner.TransferPlannedFile();
    runner.FinishFile();
    EXPECT_EQ(runner.RunNextFile(), JobRunner::StepResult::Stopped);
    EXPECT_EQ(runner.End(), JobRunner::RunEnd::Stopped);
    EXPECT_FALSE(runner.Succeeded());
    EXPECT_EQ(reporter_.completions, Strings{"작업을 중지했습니다: 4건 중 1건 완료."});
    EXPECT_EQ(reporter_.leftBehind,
              Strings{"3개의 파일이 복사되지 않았습니다 (중지로 남은 파일 3개)."});
    EXPECT_EQ(testing::ReadTree(Out()), (Tree{{"2017-06-25/a.txt", "x"}}));
    ASSERT_EQ(runner.UnreachedCount(), 3u);
    EXPECT_EQ(runner.Files()[runner.NextIndex()], In("b.txt"));
}

// Copies that cannot be flushed to disk are in doubt: the user is told where and why, and the run
// is no success (the command line exits with 2).
TEST_F(RunEndTest, ACopyThatCannotBeFlushedIsNoSuccess) {
    Files(1);
    JobRunner runner(kCopy, reporter_);
    runner.StartRun();
    ASSERT_EQ(runner.RunNextFile(), JobRunner::StepResult::FileDone);
    fs::remove_all(Out());  // the output's file system can no longer be reached there
    EXPECT_EQ(runner.RunNextFile(), JobRunner::StepResult::Completed);
    EXPECT_FALSE(runner.Succeeded());
    EXPECT_EQ(reporter_.messages,
              Strings{"복사한 파일을 디스크에 기록하지 못했습니다. 복사된 파일이 온전하지 않을 수 "
                      "있습니다.\n폴더: " +
                      Out() + "\n이유: No such file or directory."});
    EXPECT_EQ(reporter_.completions,
              Strings{"작업이 끝났습니다: 1건 중 1건 복사, 0건 이미 있음, 0건 남김"});
}

// The output's disk fills up: the run stops at once, with no part of a file left, and says what
// was done and how much more room the rest needs.
TEST_F(RunEndTest, AFullDiskStopsTheRunAtOnceWithNothingPartial) {
    fs::create_directories(Out());
    if (!Mount(testing::TmpfsMount::Small(Out(), "256k")))
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    FileAt("a.txt", std::string(100 * 1024, 'a'), LocalTime(2017, 6, 25));
    FileAt("b.txt", std::string(400 * 1024, 'b'), LocalTime(2017, 6, 25));  // does not fit
    FileAt("c.txt", "c", LocalTime(2017, 6, 25));                           // would fit
    JobRunner runner(kCopy, reporter_);
    EXPECT_EQ(RunToEnd(runner), JobRunner::StepResult::Stopped);
    EXPECT_EQ(runner.End(), JobRunner::RunEnd::DiskFull);
    EXPECT_EQ(reporter_.counters, (Strings{"1/3", "2/3"}));
    EXPECT_EQ(reporter_.completions,
              Strings{"디스크가 가득 차서 작업을 멈췄습니다: 3건 중 1건 복사, 0건 이미 있음, "
                      "2건 남김"});
    EXPECT_EQ(reporter_.leftBehind,
              Strings{"2개의 파일이 복사되지 않았습니다 (디스크 공간 부족 1개, 중지로 남은 파일 "
                      "1개). 남은 파일에 400.0 KB의 공간이 더 필요합니다."});
    // Only whole files, and nothing hidden that a copy left behind.
    std::map<std::string, std::uintmax_t> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(Out()))
        if (entry.is_regular_file())
            sizes[entry.path().lexically_relative(Out()).string()] = entry.file_size();
    EXPECT_EQ(sizes, (std::map<std::string, std::uintmax_t>{{"2017-06-25/a.txt", 100 * 1024}}));
}

// Before a run: what its files take in the output's file system, against the room there.
TEST_F(RunEndTest, TheSpaceARunNeedsIsMeasuredBeforeItStarts) {
    fs::create_directories(Out());
    if (!Mount(testing::TmpfsMount::Small(Out(), "256k")))
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    FileAt("a.txt", std::string(200 * 1024, 'a'), LocalTime(2017, 6, 25));
    FileAt("b.txt", std::string(200 * 1024, 'b'), LocalTime(2017, 6, 25));
    for (TransferMode mode : {kCopy, kMove}) {
        JobRunner runner(mode, reporter_);
        ASSERT_EQ(runner.StartRun(), LoadResult::Loaded);
        const std::optional<SpaceNeed> need = runner.NeedOfSpace();
        ASSERT_TRUE(need.has_value());
        // Another file system: a move copies too.
        EXPECT_EQ(need->bytesNeeded, 400u * 1024);
        EXPECT_LE(need->bytesFree, 256u * 1024);
        EXPECT_FALSE(need->Fits());
    }
    // Within one file system a move only renames.
    PathList inOut;
    inOut.Append(Out("x.bin"));
    testing::WriteFile(Out("x.bin"), std::string(1000, 'x'));
    EXPECT_EQ(SpaceNeedOf(inOut, 0, Out("below/this"), kMove)->bytesNeeded, 0u);
    EXPECT_EQ(SpaceNeedOf(inOut, 0, Out("below/this"), kCopy)->bytesNeeded, 1000u);
}

// Each folder a job cannot use is named with why, in the same words wherever the job meets it.
TEST_F(RunEndTest, AFolderThatCannotBeUsedIsNamedWithWhy) {
    testing::WriteFile(temp_ / "a file", "not a folder");
    fs::create_directories(In());
    struct Case {
        std::string input, output, message;
    } cases[] = {
        {temp_ / "gone", Out(),
         "입력 폴더를 읽을 수 없습니다.\n폴더: " + temp_ / "gone" + "\n이유: 폴더가 없습니다."},
        {temp_ / "a file", Out(),
         "입력 폴더를 읽을 수 없습니다.\n폴더: " + temp_ / "a file" +
             "\n이유: 폴더가 아닙니다 (같은 이름의 파일이 있습니다)."},
        {In(), temp_ / "a file",
         "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + temp_ / "a file" +
             "\n이유: 폴더가 아닙니다 (같은 이름의 파일이 있습니다)."},
        {In(), temp_ / "a file/out",
         "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + temp_ / "a file/out" +
             "\n이유: 폴더가 아닙니다 (같은 이름의 파일이 있습니다)."},
        {In(), Out("not/made/yet"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JobFoldersProblem(c.input, c.output), c.message) << c.input << " " << c.output;
        if (c.message.empty()) continue;
        // The preview and the run tell it as they load, and start nothing.
        Set(setting::kInputDirectory, c.input);
        Set(setting::kOutputDirectory, c.output);
        for (auto owner : {JobRunner::MessageOwner::RunWindow, JobRunner::MessageOwner::Other}) {
            RecordingReporter reporter;
            JobRunner runner(kCopy, reporter);
            EXPECT_EQ(runner.LoadJob(owner), LoadResult::NoFolders);
            EXPECT_EQ(reporter.messages, Strings{c.message});
        }
    }
    // The reasons a file system gives.
    EXPECT_EQ(messages::FolderProblem(messages::FolderRole::Output, "/mnt/usb", EACCES),
              "출력 폴더에 파일을 만들 수 없습니다.\n폴더: /mnt/usb\n이유: 이 폴더에 대한 권한이 "
              "없습니다.");
    EXPECT_EQ(messages::FolderProblem(messages::FolderRole::Output, "/mnt/usb", ENOSPC),
              "출력 폴더에 파일을 만들 수 없습니다.\n폴더: /mnt/usb\n이유: 디스크에 남은 공간이 "
              "없습니다.");
}

TEST_F(RunEndTest, AReadOnlyOrFullOutputIsToldBeforeTheRun) {
    fs::create_directories(In());
    fs::create_directories(temp_ / "read-only");
    fs::create_directories(temp_ / "full");
    if (!Mount(testing::TmpfsMount::ReadOnly(temp_ / "read-only")) ||
        !Mount(testing::TmpfsMount::Small(temp_ / "full", "64k")))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    {  // as much as fits: the file system is full after it
        std::ofstream filler(temp_ / "full/filler", std::ios::binary);
        filler << std::string(128 * 1024, 'f');
    }
    EXPECT_EQ(JobFoldersProblem(In(), temp_ / "read-only/out"),
              "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + temp_ / "read-only/out" +
                  "\n이유: 읽기 전용 파일 시스템입니다.");
    EXPECT_EQ(JobFoldersProblem(In(), temp_ / "full"),
              "출력 폴더에 파일을 만들 수 없습니다.\n폴더: " + temp_ / "full" +
                  "\n이유: 디스크에 남은 공간이 없습니다.");
}

TEST(RunEndTexts, SizesReadAsPeopleReadThem) {
    EXPECT_EQ(messages::SizeWords(0), "0 바이트");
    EXPECT_EQ(messages::SizeWords(1023), "1023 바이트");
    EXPECT_EQ(messages::SizeWords(1536), "1.5 KB");
    EXPECT_EQ(messages::SizeWords(uint64_t{5} << 30), "5.0 GB");
    EXPECT_EQ(messages::NotEnoughSpace(uint64_t{3} << 30, uint64_t{1} << 20),
              "출력 폴더의 디스크에 남은 공간(1.0 MB)이 이 작업에 필요한 공간(3.0 GB)보다 "
              "적습니다.");
}

}  // namespace
}  // namespace sorvane
