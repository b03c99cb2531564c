/*
 * Drives Transfer through copies and moves that never replace an existing name, and checks the
 * files, folders and outcomes left behind. Each test builds its files under a fresh TempFolder or
 * a TransferPlaces pair of local and tmpfs roots, runs one or more Transfer calls, then reads
 * contents, stat fields and folder entry counts. Tests that need root, a second file system or a
 * small tmpfs skip themselves when the machine cannot provide it. One test installs the global
 * transfer step observer to change a source mid-copy, and resets it to null afterwards.
 */
#include "platform/FileTransfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/PathText.h"
#include "platform/TransferTestSeams.h"
#include "platform/UniqueFd.h"
#include "tests/platform/TransferPlaces.h"
#include "tests/platform/TransferTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane {
namespace {

using testing::Exists;
using testing::Operation;
using testing::ReadFile;
using testing::TempFolder;
using testing::Transfer;
using testing::WriteFile;

// The result of stat is ignored: a path that does not exist yields an all-zero struct, so its
// time, mode and owner compare as 0 and the expectation fails instead of the test crashing.
struct stat StatusOf(const std::string& path) {
    struct stat status = {};
    stat(path.c_str(), &status);
    return status;
}

// Counts every name except "." and "..", so tests can prove that no temporary or partial file
// remains beside the target.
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

// The content is 300012 bytes, so the copy is more than a tiny write. The mode 0640 and the old
// time must both reach the copy.
TEST(CopyFileNoReplaceTest, CopiesContentTimeAndPermissionBits) {
    TempFolder temp;
    std::string content = "photo bytes\n" + std::string(300000, 'x');
    WriteFile(temp / "in/a.jpg", content);
    chmod((temp / "in/a.jpg").c_str(), 0640);
    testing::SetLastWriteTime(temp / "in/a.jpg", kOldTime);
    // The ".keep" file makes the out folder exist. After the copy it should hold exactly .keep and
    // a.jpg, so an entry count of 2 rules out a leftover temporary file.
    WriteFile(temp / "out/.keep", "");

    ASSERT_TRUE(Transfer(Operation::Copy, temp / "in/a.jpg", temp / "out/a.jpg").Done());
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
    EXPECT_EQ(Transfer(Operation::Copy, temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "old");
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "new");
    // Only a.jpg and b.jpg may remain in the folder; a third entry would be a temporary file the
    // refused copy left behind.
    EXPECT_EQ(EntryCount(temp.Path()), 2);
}

TEST(CopyFileNoReplaceTest, FailsWithoutTraceWhenSourceOrFolderIsMissing) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "x");
    EXPECT_EQ(Transfer(Operation::Copy, temp / "missing.jpg", temp / "b.jpg").outcome,
              TransferOutcome::SourceUnreadable);
    // The target's folder does not exist, so the copy fails, and nothing may appear at the flat
    // b.jpg name either.
    EXPECT_FALSE(Transfer(Operation::Copy, temp / "a.jpg", temp / "no/such/folder/b.jpg").Done());
    EXPECT_FALSE(Exists(temp / "b.jpg"));
    EXPECT_FALSE(Transfer(Operation::Copy, temp.Path(), temp / "folder-copy").Done())
        << "folders are not copied";
}

TEST(CopyFileNoReplaceTest, ACopyThatFailsHalfWayLeavesNoFileUnderTheTargetName) {
    TempFolder temp;
    // 4 << 20 is 4 MiB, four times the 1m tmpfs below, so writing runs out of space part way
    // through.
    WriteFile(temp / "big.mov", std::string(4 << 20, 'v'));
    std::string small = temp / "small";
    mkdir(small.c_str(), 0755);
    testing::TmpfsMount mount = testing::TmpfsMount::Small(small, "1m");
    if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";

    TransferResult result = Transfer(Operation::Copy, temp / "big.mov", small + "/big.mov");
    EXPECT_EQ(result.outcome, TransferOutcome::NoSpace) << "error " << result.error;
    EXPECT_FALSE(Exists(small + "/big.mov"));
    // Zero entries means the partly written data under its temporary name was removed as well, not
    // just kept off the target name.
    EXPECT_EQ(EntryCount(small), 0) << "the partial copy must be gone";
    EXPECT_EQ(ReadFile(temp / "big.mov").size(), size_t{4 << 20});
}

TEST(MoveFileNoReplaceTest, MovesWithinAFileSystemKeepingTheTime) {
    TempFolder temp;
    WriteFile(temp / "in/a.jpg", "content");
    testing::SetLastWriteTime(temp / "in/a.jpg", kOldTime);
    WriteFile(temp / "out/.keep", "");
    // Within one file system the move keeps the source's modification time.
    ASSERT_TRUE(Transfer(Operation::Move, temp / "in/a.jpg", temp / "out/a.jpg").Done());
    EXPECT_FALSE(Exists(temp / "in/a.jpg"));
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), "content");
    EXPECT_EQ(StatusOf(temp / "out/a.jpg").st_mtim.tv_sec, kOldTime);
}

TEST(MoveFileNoReplaceTest, NeverReplacesAnExistingTarget) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "moving");
    WriteFile(temp / "b.jpg", "staying");
    EXPECT_EQ(Transfer(Operation::Move, temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "moving");
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "staying");
}

TEST(MoveFileNoReplaceTest, MovesAcrossFileSystems) {
    TempFolder temp;
    // /dev/shm serves as a second file system only when its device differs from the temporary
    // folder's; otherwise the test cannot cross file systems.
    if (!Exists("/dev/shm") || StatusOf("/dev/shm").st_dev == StatusOf(temp.Path()).st_dev)
        GTEST_SKIP() << "no second file system (/dev/shm) beside the temporary folder";
    // The process ID keeps parallel runs from colliding in the shared /dev/shm.
    std::string target = "/dev/shm/sorvane-move-test-" + std::to_string(getpid()) + ".jpg";
    WriteFile(temp / "a.jpg", std::string(200000, 'p'));
    testing::SetLastWriteTime(temp / "a.jpg", kOldTime);

    ASSERT_TRUE(Transfer(Operation::Move, temp / "a.jpg", target).Done());
    EXPECT_FALSE(Exists(temp / "a.jpg"));
    EXPECT_EQ(ReadFile(target), std::string(200000, 'p'));
    EXPECT_EQ(StatusOf(target).st_mtim.tv_sec, kOldTime);

    WriteFile(temp / "b.jpg", "other");
    EXPECT_FALSE(Transfer(Operation::Move, temp / "b.jpg", target).Done())
        << "a taken name across file systems";
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "other");
    EXPECT_EQ(ReadFile(target), std::string(200000, 'p'));
    // The target lies outside the temporary folder, so it is removed by hand.
    unlink(target.c_str());
}

// A rerun over its own earlier work: a target with the same bytes is already there.
TEST(FileTransferTest, ATargetWithTheSameBytesCountsAsAlreadyThere) {
    TempFolder temp;
    std::string photo = std::string(100000, 'p') + "end";
    WriteFile(temp / "in/a.jpg", photo);
    WriteFile(temp / "out/a.jpg", photo);
    // Both files are 100003 bytes long and differ only in their last three, so only a comparison
    // of the bytes, not the sizes, can tell them apart.
    WriteFile(temp / "out/same-size.jpg", std::string(100000, 'p') + "END");

    EXPECT_EQ(Transfer(Operation::Copy, temp / "in/a.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(ReadFile(temp / "in/a.jpg"), photo);
    EXPECT_EQ(Transfer(Operation::Copy, temp / "in/a.jpg", temp / "out/same-size.jpg").outcome,
              TransferOutcome::TargetTaken)
        << "the same size with other bytes is another file";

    // This move runs before the one that finishes, while the source still exists; a refused move
    // must leave the source in place.
    EXPECT_EQ(Transfer(Operation::Move, temp / "in/a.jpg", temp / "out/same-size.jpg").outcome,
              TransferOutcome::TargetTaken);
    EXPECT_TRUE(Exists(temp / "in/a.jpg")) << "a move onto another file keeps its source";
    EXPECT_EQ(Transfer(Operation::Move, temp / "in/a.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_FALSE(Exists(temp / "in/a.jpg")) << "the move is finished: the source goes";
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), photo);
}

// Input and output may be one folder: a file planned onto itself must never be removed.
TEST(FileTransferTest, AFileMovedOntoItselfOrItsOtherNameStays) {
    TempFolder temp;
    WriteFile(temp / "a.jpg", "only copy");
    // b.jpg is a hard link to the same file. A move to it treated as finished and followed by
    // removing the source would delete one of the file's two names.
    ASSERT_EQ(link((temp / "a.jpg").c_str(), (temp / "b.jpg").c_str()), 0);

    EXPECT_EQ(Transfer(Operation::Move, temp / "a.jpg", temp / "a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(Transfer(Operation::Move, temp / "a.jpg", temp / "b.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(Transfer(Operation::Copy, temp / "a.jpg", temp / "a.jpg").outcome,
              TransferOutcome::AlreadyThere);
    EXPECT_EQ(ReadFile(temp / "a.jpg"), "only copy");
    EXPECT_EQ(ReadFile(temp / "b.jpg"), "only copy");
}

TEST(FileTransferTest, AMovedLinkDeliversItsFileAndLeavesTheFileItPointsTo) {
    TempFolder temp;
    WriteFile(temp / "elsewhere/real.jpg", "linked photo");
    WriteFile(temp / "out/.keep", "");
    ASSERT_EQ(symlink((temp / "elsewhere/real.jpg").c_str(), (temp / "in-link.jpg").c_str()), 0);

    ASSERT_EQ(Transfer(Operation::Move, temp / "in-link.jpg", temp / "out/a.jpg").outcome,
              TransferOutcome::Placed);
    struct stat status;
    // lstat, not stat, so a symbolic link at the target would show as a link rather than as the
    // file it points to.
    ASSERT_EQ(lstat((temp / "out/a.jpg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "the content arrives, not a link";
    EXPECT_EQ(ReadFile(temp / "out/a.jpg"), "linked photo");
    EXPECT_FALSE(Exists(temp / "in-link.jpg"));
    EXPECT_EQ(ReadFile(temp / "elsewhere/real.jpg"), "linked photo");
}

// Set-user-ID, set-group-ID and sticky bits were set for the file's owner: a copy belongs to
// whoever copies and never carries them. A move keeps the file itself: by rename on one file
// system, and across file systems, run as root, with its owner, group and every bit, as mv does.
TEST(FileTransferTest, SpecialPermissionBitsAndOwnersGoOnlyWithTheFileItself) {
    // The source root is local and the target root is tmpfs, so the rows below try each operation
    // within one file system (in) and across two (out).
    testing::TransferPlaces places(testing::Place::Local, testing::Place::Tmpfs);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    std::string in = places.SourceRoot(), out = places.TargetRoot();
    const uid_t nobody = 65534;
    struct Row {
        testing::Operation operation;
        std::string target;
        mode_t mode;
        uid_t owner;
    };
    // The copies run as root and are expected at 0755 owned by root. The moves keep 07755 and the
    // nobody owner, the same as the source.
    const Row rows[] = {
        {testing::Operation::Copy, in + "/copy.jpg", 0755, 0},
        {testing::Operation::Copy, out + "/copy.jpg", 0755, 0},
        {testing::Operation::Move, in + "/moved.jpg", 07755, nobody},
        {testing::Operation::Move, out + "/moved.jpg", 07755, nobody},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target);
        std::string source = in + "/a.jpg";
        WriteFile(source, "photo");
        ASSERT_EQ(chown(source.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chmod(source.c_str(), 07755), 0);
        ASSERT_TRUE(Transfer(row.operation, source, row.target).Done());
        struct stat status = StatusOf(row.target);
        EXPECT_EQ(status.st_mode & 07777, row.mode);
        EXPECT_EQ(status.st_uid, row.owner);
        // The group follows the owner: nobody's group for moves, root's group 0 for copies.
        EXPECT_EQ(status.st_gid, row.owner == nobody ? nobody : 0u);
        // After a move the source is already gone and this unlink simply fails; after a copy it
        // clears the source for the next row.
        unlink(source.c_str());
    }
}

// A source written while it is copied: the copy could be torn, and a move would lose what came
// later. Nothing is placed and the source stays, with all that was written.
TEST(FileTransferTest, ASourceThatChangesWhileCopiedIsNotPlaced) {
    // Static, so the observer lambda below can reach the path without capturing anything.
    static std::string growing;
    testing::TransferPlaces places(testing::Place::Local, testing::Place::Tmpfs);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    growing = places.SourceRoot() + "/growing.mov";
    // Once the content has been copied, four bytes are appended to the source, so the check made
    // after copying sees a changed file. A failed write aborts the test, since no change would
    // make its expectations meaningless.
    SetTransferStepObserverForTests([](TransferStep step) {
        if (step != TransferStep::ContentCopied) return;
        UniqueFd fd(open(growing.c_str(), O_WRONLY | O_APPEND));
        if (write(fd.Get(), "more", 4) != 4) std::abort();
    });
    for (testing::Operation operation : {testing::Operation::Copy, testing::Operation::Move}) {
        WriteFile(growing, std::string(100000, 'm'));
        TransferResult result = Transfer(operation, growing, places.TargetRoot() + "/a.mov");
        EXPECT_EQ(result.outcome, TransferOutcome::SourceChanged);
        // A source that changed mid-transfer reports EBUSY as its error.
        EXPECT_EQ(result.error, EBUSY);
        EXPECT_EQ(ReadFile(growing), std::string(100000, 'm') + "more");
        // Zero entries in the target root: neither the copy nor any temporary file is left.
        EXPECT_EQ(EntryCount(places.TargetRoot()), 0);
    }
    // The observer is global, so it is cleared to keep later tests from appending to the file.
    SetTransferStepObserverForTests(nullptr);
}

// A move whose source will not go (a read-only input, an immutable file) must not leave the
// file in two places: nothing is copied, or the copy is taken back.
TEST(FileTransferTest, AMoveWhoseSourceCannotGoLeavesNoCopy) {
    // Here the source root is tmpfs and the target root is local, the other way round from the
    // tests above.
    testing::TransferPlaces places(testing::Place::Tmpfs, testing::Place::Local);
    if (!places.Ready()) GTEST_SKIP() << places.Problem();
    std::string tmpfs = places.SourceRoot(), local = places.TargetRoot();

    // An immutable file on the local file system, moved within it and across.
    std::string immutable = local + "/in/b.jpg";
    WriteFile(immutable, "immutable photo");
    UniqueFd fd(open(immutable.c_str(), O_RDONLY));
    int flags = 0;
    // The comma operator sets the immutable flag only if reading the flags succeeded. Either
    // failure skips the test.
    if (ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) != 0 ||
        (flags |= FS_IMMUTABLE_FL, ioctl(fd.Get(), FS_IOC_SETFLAGS, &flags) != 0))
        GTEST_SKIP() << "cannot make a file immutable here (needs root on ext4 or similar)";
    // The immutable file is moved both within the local file system and across to tmpfs. Either
    // way it cannot be unlinked, so the move fails with EPERM and any copy made must be removed.
    for (const std::string& target : {local + "/b.jpg", tmpfs + "/b.jpg"}) {
        SCOPED_TRACE(target);
        TransferResult result = Transfer(Operation::Move, immutable, target);
        EXPECT_EQ(result.outcome, TransferOutcome::Failed);
        EXPECT_EQ(result.error, EPERM);
        EXPECT_FALSE(Exists(target)) << "the copy must be taken back";
        EXPECT_EQ(ReadFile(immutable), "immutable photo");
    }
    // The immutable flag is cleared again so the file can be deleted when the test ends.
    flags &= ~FS_IMMUTABLE_FL;
    ASSERT_EQ(ioctl(fd.Get(), FS_IOC_SETFLAGS, &flags), 0);

    // A read-only memory card: nothing is copied at all.
    std::string onCard = tmpfs + "/a.jpg";
    WriteFile(onCard, "photo on a read-only card");
    // The folder holding the tmpfs root is remounted read-only, standing for a locked memory card.
    // The source then cannot be removed, and the move must fail with EROFS before anything reaches
    // the target.
    ASSERT_EQ(mount(nullptr, FolderOf(tmpfs).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    TransferResult result = Transfer(Operation::Move, onCard, local + "/a.jpg");
    EXPECT_EQ(result.outcome, TransferOutcome::Failed);
    EXPECT_EQ(result.error, EROFS);
    EXPECT_EQ(ReadFile(onCard), "photo on a read-only card");
    EXPECT_FALSE(Exists(local + "/a.jpg"));
}

}  // namespace
}  // namespace sorvane
