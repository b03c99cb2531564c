#include "platform/FileTransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/ContentCopy.h"
#include "platform/FileContent.h"
#include "platform/PathText.h"
#include "platform/PendingFile.h"
#include "platform/RetryOnInterrupt.h"
#include "platform/TransferTestSeams.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

// RenameIfFree's answer when the file system offers no way to rename without replacing.
constexpr int kNoSafeRename = -1;

bool Exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes path only while it still names the file identified by status.
void RemoveIfSameFile(const std::string& path, const struct stat& status) {
    struct stat now;
    if (lstat(path.c_str(), &now) == 0 && SameFile(now, status)) unlink(path.c_str());
}

TransferResult Result(TransferOutcome outcome, int error = 0) { return {outcome, error}; }

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A failure on the target's side, by what the system said.
TransferResult TargetFailure(int error) {
    if (error == ENOSPC || error == EDQUOT) return Result(TransferOutcome::NoSpace, error);
    if (IsRefusal(error)) return Result(TransferOutcome::TargetRefused, error);
    return Result(TransferOutcome::Failed, error);
}

// The target name is taken: done when it already holds the source's bytes.
TransferResult ExistingTarget(const std::string& source, const std::string& target) {
    if (CompareFileContent(source, target) == ContentMatch::Same)
        return Result(TransferOutcome::AlreadyThere);
    return Result(TransferOutcome::TargetTaken, EEXIST);
}

bool SyncFolder(const std::string& folder) {
    UniqueFd fd(
        RetryOnInterrupt([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    return fd && RetryOnInterrupt([&] { return fsync(fd.Get()); }) == 0;
}

// Gives from the name to, only if that name is free: by the file system's no-replace rename,
// or where it has none by a hard link and the removal of the old name. 0 or the error number;
// kNoSafeRename when the file system has neither.
int RenameIfFree(const std::string& from, const std::string& to) {
    if (CurrentPlacementMethods() == PlacementMethods::ClaimAndRenameOnly) return kNoSafeRename;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (link(from.c_str(), to.c_str()) != 0)
        return errno == EPERM || errno == EOPNOTSUPP ? kNoSafeRename : errno;
    if (unlink(from.c_str()) == 0) return 0;
    int error = errno;
    unlink(to.c_str());  // the old name could not go: leave it the only one
    return error;
}

// The last way to give from the name to without replacing anything, for file systems that offer
// no other: claim the name with an exclusive create, then rename onto the empty file just made.
// A crash in between leaves that empty file; the clean-up before the next run's first write
// into the folder recognises it by the pending file or move mark beside it. 0 or the error number.
int RenameOntoClaim(const std::string& from, const std::string& to) {
    UniqueFd claim(RetryOnInterrupt([&] {
        return open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    if (!claim) return errno;
    struct stat claimed;
    if (fstat(claim.Get(), &claimed) != 0) {
        int error = errno;
        unlink(to.c_str());
        return error;
    }
    claim.Reset();
    ReportTransferStep(TransferStep::TargetClaimed);
    // Only ever rename onto the empty file made here: whatever took its place meanwhile is
    // someone else's, and the name counts as taken.
    struct stat now;
    if (lstat(to.c_str(), &now) != 0 || !SameFile(now, claimed) || now.st_size != 0) return EEXIST;
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    int error = errno;
    RemoveIfSameFile(to, claimed);
    return error;
}

// Gives a written pending file the target name, only if that name is free. 0 or the error number.
int PlacePendingFile(PendingFile& pending, const std::string& target) {
    if (pending.IsNameless()) {
        std::string procPath = "/proc/self/fd/" + std::to_string(pending.Fd());
        return linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }
    int error = RenameIfFree(pending.Path(), target);
    if (error == kNoSafeRename) error = RenameOntoClaim(pending.Path(), target);
    if (error == 0) pending.ForgetName();
    return error;
}

// Whom a copy belongs to: a copy to whoever copies, as cp does; a move across file systems keeps
// its owner and group where the caller may give them, as mv does.
enum class Ownership { Copier, Source };

// Gives fd the source's owner and group; true when both were kept. Not root, it keeps the group
// at least, where the user belongs to it, as mv does.
bool KeepOwner(int fd, const struct stat& source) {
    if (fchown(fd, source.st_uid, source.st_gid) == 0) return true;
    [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), source.st_gid);
    return false;
}

// Gives the pending file the source's owner (for a move), permission bits and times.
// 0 or the error number.
int CarryAttributes(int fd, const struct stat& source, Ownership ownership) {
    bool ownerKept = ownership == Ownership::Source && KeepOwner(fd, source);
    // Set-user-ID, set-group-ID and sticky bits go only with the owner they were set for: a copy
    // never carries them, a move only where it kept the owner.
    mode_t mode = source.st_mode & (ownerKept ? 07777 : 0777);
    // exFAT and FAT keep no permission bits and refuse to set them; the file is no worse for it.
    if (fchmod(fd, mode) != 0 && errno != EPERM && errno != EOPNOTSUPP) return errno;
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    return futimens(fd, times) == 0 ? 0 : errno;
}

// True when the open source now differs in size or time from status taken before the copy: a
// copy of a file that is being written may be torn, and a move would lose what came later.
bool ChangedSince(int fd, const struct stat& status) {
    struct stat now;
    if (fstat(fd, &now) != 0) return true;
    return now.st_size != status.st_size || now.st_mtim.tv_sec != status.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != status.st_mtim.tv_nsec ||
           now.st_ctim.tv_sec != status.st_ctim.tv_sec ||
           now.st_ctim.tv_nsec != status.st_ctim.tv_nsec;
}

// A copy's result, and which file it placed.
struct PlacedCopy {
    TransferResult result;
    struct stat placed = {};
};

PlacedCopy Copied(TransferResult result) { return {result}; }

// The copy itself, once the target name was seen free.
PlacedCopy CopyIntoFreeName(const std::string& source, const std::string& target,
                            Durability durability, Ownership ownership) {
    UniqueFd in(
        RetryOnInterrupt([&] { return open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!in) return Copied(Result(TransferOutcome::SourceUnreadable, errno));
    struct stat status;
    if (fstat(in.Get(), &status) != 0)
        return Copied(Result(TransferOutcome::SourceUnreadable, errno));
    if (!S_ISREG(status.st_mode))
        return Copied(
            Result(TransferOutcome::SourceUnreadable, S_ISDIR(status.st_mode) ? EISDIR : EINVAL));

    Nameless nameless =
        CurrentPlacementMethods() == PlacementMethods::Any ? Nameless::Allowed : Nameless::Refused;
    std::optional<PendingFile> pending =
        PendingFile::Create(target, PendingPurpose::CopyData, nameless);
    if (!pending) return Copied(TargetFailure(errno));
    ContentCopyResult content = CopyContent(in.Get(), pending->Fd());
    if (content.failedSide == ContentCopyResult::FailedSide::Source)
        return Copied(Result(TransferOutcome::SourceUnreadable, content.error));
    if (!content.Succeeded()) return Copied(TargetFailure(content.error));
    ReportTransferStep(TransferStep::ContentCopied);
    if (ChangedSince(in.Get(), status))
        return Copied(Result(TransferOutcome::SourceUnreadable, EBUSY));
    if (int error = CarryAttributes(pending->Fd(), status, ownership))
        return Copied(TargetFailure(error));
    // A named pending file is flushed before it takes the target name: the last way of placing
    // it shows an empty file under that name first, and a power cut must not leave it so.
    bool flush = durability == Durability::Immediate || !pending->IsNameless();
    if (flush && RetryOnInterrupt([&] { return fsync(pending->Fd()); }) != 0)
        return Copied(TargetFailure(errno));

    int error = PlacePendingFile(*pending, target);
    // Another writer may have taken the name between the check and the placing.
    if (error == EEXIST) return Copied(ExistingTarget(source, target));
    if (error != 0) return Copied(TargetFailure(error));
    PlacedCopy copied{Result(TransferOutcome::Placed)};
    fstat(pending->Fd(), &copied.placed);
    if (durability == Durability::Immediate && !SyncFolder(FolderOf(target)))
        copied.result = TargetFailure(errno);
    return copied;
}

// A move onto a name that is taken: the source goes only when the target already holds its
// bytes. Two names of one file are left alone: on a file system that ignores letter case they
// may be one entry, and removing the source would remove the file.
TransferResult MoveOntoExisting(const std::string& source, const std::string& target) {
    if (CompareFileContent(source, target) != ContentMatch::Same)
        return Result(TransferOutcome::TargetTaken, EEXIST);
    if (IsSameFile(source, target)) return Result(TransferOutcome::AlreadyThere);
    if (unlink(source.c_str()) != 0) return Result(TransferOutcome::Failed, errno);
    return Result(TransferOutcome::AlreadyThere);
}

// Across file systems, or for a link: the source goes only once its copy is safely on disk.
// A crash in between leaves the file in both places, which a rerun finishes as already there.
TransferResult MoveByCopy(const std::string& source, const std::string& target) {
    if (Exists(target)) return MoveOntoExisting(source, target);
    // A source that cannot be removed would leave the file in two places: leave it in one.
    if (access(FolderOf(source).c_str(), W_OK) != 0) return Result(TransferOutcome::Failed, errno);
    PlacedCopy copy = CopyIntoFreeName(source, target, Durability::Immediate, Ownership::Source);
    if (copy.result.outcome == TransferOutcome::AlreadyThere)
        return MoveOntoExisting(source, target);
    if (!copy.result.Done()) {
        // Placed but not made durable: the source stays, so the copy goes.
        if (copy.placed.st_nlink > 0) RemoveIfSameFile(target, copy.placed);
        return copy.result;
    }
    ReportTransferStep(TransferStep::MoveCopyDurable);
    if (unlink(source.c_str()) == 0) return copy.result;
    int error = errno;
    RemoveIfSameFile(target, copy.placed);
    return Result(TransferOutcome::Failed, error);
}

// A failed rename, by side: the system gives one error for both names.
TransferResult RenameFailure(const std::string& source, const std::string& target, int error) {
    if (!Exists(source)) return Result(TransferOutcome::SourceUnreadable, error);
    // A refusal where the target's folder accepts new files is the source folder's, which
    // will not let the file go.
    if (IsRefusal(error) && access(FolderOf(target).c_str(), W_OK) == 0)
        return Result(TransferOutcome::Failed, error);
    return TargetFailure(error);
}

// What the result of a rename means for a move.
TransferResult MoveAfterRename(const std::string& source, const std::string& target, int error) {
    if (error == 0) return Result(TransferOutcome::Placed);
    if (error == EEXIST) return MoveOntoExisting(source, target);
    if (error == EXDEV) return MoveByCopy(source, target);
    return RenameFailure(source, target, error);
}

// A move within a file system that offers no way to rename without replacing: the target name
// is claimed first, with a move mark beside it that tells a later run's clean-up what an empty
// file under that name means when this move dies before it renames.
TransferResult MoveByClaim(const std::string& source, const struct stat& status,
                           const std::string& target) {
    // An empty file would look like an unfinished claim once moved: it goes by copy instead,
    // which costs nothing.
    if (status.st_size == 0) return MoveByCopy(source, target);
    std::optional<PendingFile> mark =
        PendingFile::Create(target, PendingPurpose::MoveMark, Nameless::Refused);
    if (!mark) return TargetFailure(errno);
    int error = RenameOntoClaim(source, target);
    mark.reset();
    return MoveAfterRename(source, target, error);
}

}  // namespace

TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability) {
    // A taken target is settled at once, before a large file is copied for nothing.
    if (Exists(target)) return ExistingTarget(source, target);
    return CopyIntoFreeName(source, target, durability, Ownership::Copier).result;
}

TransferResult MoveFileNoReplace(const std::string& source, const std::string& target) {
    struct stat status;
    if (lstat(source.c_str(), &status) != 0)
        return Result(TransferOutcome::SourceUnreadable, errno);
    // A link to a file moves as that file: its content arrives and the link goes, never the
    // file it points to.
    if (S_ISLNK(status.st_mode)) return MoveByCopy(source, target);
    // Folders, pipes and devices are not files to arrange.
    if (!S_ISREG(status.st_mode))
        return Result(TransferOutcome::SourceUnreadable, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    int error = RenameIfFree(source, target);
    if (error == kNoSafeRename) return MoveByClaim(source, status, target);
    return MoveAfterRename(source, target, error);
}

void RemoveStaleTransferFiles(const std::string& folder, PointInTime runStart) {
    RemoveStalePendingFiles(folder, runStart);
}

bool SyncFileSystemOf(const std::string& path) {
    UniqueFd fd(RetryOnInterrupt([&] { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
    return fd && syncfs(fd.Get()) == 0;
}

}  // namespace sorvane
