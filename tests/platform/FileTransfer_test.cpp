#include "platform/FileTransfer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

struct stat StatusOf(const std::string& path) {
    struct stat status = {};
    stat(path.c_str(), &status);
    return status;
}

int EntryCount(const std::string& folder) {
    int count = 0;
    DIR* dir = opendir(folder.c_str());
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") ++count;
    }
    closedir(dir);
    return count;
}

constexpr int64_t kOldTime = 1498386600;  // 2017-06-25

TEST(CopyFileNoReplaceTest, CopiesContentTimeAndPermissionBits) {
    TempFolder temp;
    std::string content = "photo bytes\n" + std::string(300000, 'x');
    WriteFile(temp / "in/a.jpg", content);
    chmod((temp / "in/a.jpg").c_str(), 0640);
    testing::SetLastWriteTime(temp / "in/a.jpg", kOldTime);
    WriteFile(temp / "out/.keep", "");

    ASSERT_TRUE(CopyFileNoReplace(temp / "in/a.jpg", temp / "out/a.jpg").Done());
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), content);
    EXPECT_EQ(StatusOf(temp / "out/a.jpg").st_mtim.tv_sec, kOldTime);
    EXPECT_EQ(StatusOf(temp / "out/a.jpg").st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(temp / "in/a.jpg"), content);
    EXPECT_EQ(EntryCount(temp / "out"), 2) << "no temporary file may stay behind";
}

TEST(CopyFileNoReplaceTest, NeverReplacesAnExistingTarget) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "new");
    WriteFile(temp / "b.jpg", "old");
    EXPECT_EQ(CopyFileNoReplace(temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "old");
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "new");
    EXPECT_EQ(EntryCount(temp.Path()), 2);
}

TEST(CopyFileNoReplaceTest, FailsWithoutTraceWhenSourceOrFolderIsMissing) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "x");
    EXPECT_EQ(CopyFileNoReplace(temp / "missing.jpg", temp / "b.jpg").outcome,
              TransferOutcome::SourceUnreadable);
    EXPECT_FALSE(CopyFileNoReplace(temp / "a.jpg", temp / "no/such/folder/b.jpg").Done());
    EXPECT_FALSE(Exists(temp / "b.jpg"));
    EXPECT_FALSE(CopyFileNoReplace(temp.Path(), temp / "folder-copy").Done())
        << "folders are not copied";
}

TEST(CopyFileNoReplaceTest, ACopyThatFailsHalfWayLeavesNoFileUnderTheTargetName) {
    TempFolder temp;
    WriteFile(temp / "big.mov", std::string(4 << 20, 'v'));
    std::string small = temp / "small";
    mkdir(small.c_str(), 0755);
    testing::TmpfsMount mount = testing::TmpfsMount::Small(small, "1m");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";

    TransferResult result = CopyFileNoReplace(temp / "big.mov", small + "/big.mov");
    EXPECT_EQ(result.outcome, TransferOutcome::NoSpace) << "error " << result.error;
    EXPECT_FALSE(Exists(small + "/big.mov"));
    EXPECT_EQ(EntryCount(small), 0) << "the partial copy must be gone";
    EXPECT_EQ(ReadFile(temp / "big.mov").size(), size_t{4 << 20});
}

TEST(MoveFileNoReplaceTest, MovesWithinAFileSystemKeepingTheTime) {
    TempFolder temp;
    WriteFile(temp / "in/a.jpg", "content");
    testing::SetLastWriteTime(temp / "in/a.jpg", kOldTime);
    WriteFile(temp / "out/.keep", "");
    ASSERT_TRUE(MoveFileNoReplace(temp / "in/a.jpg", temp / "out/a.jpg").Done());
    EXPECT_FALSE(Exists(temp / "in/a.jpg"));
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), "content");
    EXPECT_EQ(StatusOf(temp / "out/a.jpg").st_mtim.tv_sec, kOldTime);
}

TEST(MoveFileNoReplaceTest, NeverReplacesAnExistingTarget) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "moving");
    WriteFile(temp / "b.jpg", "staying");
    EXPECT_EQ(MoveFileNoReplace(temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "moving");
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "staying");
}

TEST(MoveFileNoReplaceTest, MovesAcrossFileSystems) {
    TempFolder temp;
    if (!Exists("/dev/shm") || StatusOf("/dev/shm").st_dev == StatusOf(temp.Path()).st_dev)
        GTEST_SKIP() << "no second file system (/dev/shm) beside the temporary folder";
    std::string target = "/dev/shm/sorvane-move-test-" + std::to_string(getpid()) + ".jpg";
    WriteFile(temp / "a.jpg", std::string(200000, 'p'));
    testing::SetLastWriteTime(temp / "a.jpg", kOldTime);

    ASSERT_TRUE(MoveFileNoReplace(temp / "a.jpg", target).Done());
    EXPECT_FALSE(Exists(temp / "a.jpg"));
    EXPECT_EQ(ReadFile(target), std::string(200000, 'p'));
    EXPECT_EQ(StatusOf(target).st_mtim.tv_sec, kOldTime);

    WriteFile(temp / "b.jpg", "other");
    EXPECT_FALSE(MoveFileNoReplace(temp / "b.jpg", target).Done())
        << "a taken name across file systems";
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "other");
    EXPECT_EQ(ReadFile(target), std::string(200000, 'p'));
    unlink(target.c_str());
}

// A rerun over its own earlier work: a target with the same bytes is already there.
TEST(FileTransferTest, ATargetWithTheSameBytesCountsAsAlreadyThere) {
    TempFolder temp;
    std::string photo = std::string(100000, 'p') + "end";
    WriteFile(temp / "in/a.jpg", photo);
    WriteFile(temp / "out/a.jpg", photo);
    WriteFile(temp / "out/same-size.jpg", std::string(100000, 'p') + "END");

    EXPECT_EQ(CopyFileNoReplace(temp / "in/a.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(ReadFile(temp / "in/a.jpg"), photo);
    EXPECT_EQ(CopyFileNoReplace(temp / "in/a.jpg", temp / "out/same-size.jpg").outcome,
              TransferOutcome::TargetTaken)
        << "the same size with other bytes is another file";

    EXPECT_EQ(MoveFileNoReplace(temp / "in/a.jpg", temp / "out/same-size.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_TRUE(Exists(temp / "in/a.jpg")) << "a move onto another file keeps its source";
    EXPECT_EQ(MoveFileNoReplace(temp / "in/a.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_FALSE(Exists(temp / "in/a.jpg")) << "the move is finished: the source goes";
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), photo);
}

// Input and output may be one folder: a file planned onto itself must never be removed.
TEST(FileTransferTest, AFileMovedOntoItselfOrItsOtherNameStays) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "only copy");
    ASSERT_EQ(link((temp / "a.jpg").c_str(), (temp / "b.jpg").c_str()), 0);

    EXPECT_EQ(MoveFileNoReplace(temp / "a.jpg", temp / "a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(MoveFileNoReplace(temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(CopyFileNoReplace(temp / "a.jpg", temp / "a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "only copy");
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "only copy");
}

TEST(FileTransferTest, AMovedLinkDeliversItsFileAndLeavesTheFileItPointsTo) {
    TempFolder temp;
    WriteFile(temp / "elsewhere/real.jpg", "linked photo");
    WriteFile(temp / "out/.keep", "");
    ASSERT_EQ(symlink((temp / "elsewhere/real.jpg").c_str(), (temp / "in-link.jpg").c_str()), 0);

    ASSERT_EQ(MoveFileNoReplace(temp / "in-link.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::Placed);
    struct stat status;
    ASSERT_EQ(lstat((temp / "out/a.jpg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "the content arrives, not a link";
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), "linked photo");
    EXPECT_FALSE(Exists(temp / "in-link.jpg"));
    EXPECT_EQ(ReadFile(temp / "elsewhere/real.jpg"), "linked photo");
}

}  // namespace
}  // namespace sorvane
