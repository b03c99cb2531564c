#include "platform/FileTransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/ContentCopy.h"
#include "platform/FileAttributes.h"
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

// Whether anything, a link included, holds name in the folder.
bool NameTaken(const TargetFolder& folder, const std::string& name) {
    struct stat status;
    return fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes name from the folder held by folderFd only while it still names the file identified
// by status.
void RemoveIfSameFile(int folderFd, const std::string& name, const struct stat& status) {
    struct stat now;
    if (fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, status))
        unlinkat(folderFd, name.c_str(), 0);
}

TransferResult Result(TransferOutcome outcome, int error = 0) { return {outcome, error}; }

bool IsRefusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A failure on the target's side, by what the system said.
TransferResult TargetFailure(int error) {
    if (error == ENOSPC || error == EDQUOT) return Result(TransferOutcome::NoSpace, error);
    if (IsRefusal(error)) return Result(TransferOutcome::TargetRefused, error);
    return Result(TransferOutcome::Failed, error);
}

// A source that could not be opened: a link where the scan found a file is left behind for it.
TransferResult SourceFailure(const OpenedFile& opened) {
    if (opened.LinkInTheWay()) return Result(TransferOutcome::LinkInTheWay, ELOOP);
    return Result(TransferOutcome::SourceUnreadable, opened.error);
}

// The target name is taken: done when it already holds a regular file with the source's bytes.
// A link there is neither followed nor replaced, whatever it leads to.
TransferResult ExistingTarget(const SourceFile& source, const TargetFolder& folder,
                              const std::string& name) {
    switch (folder.Holds(source, name)) {
        case TargetHolds::OneFile:
        case TargetHolds::SameContent: return Result(TransferOutcome::AlreadyThere);
        case TargetHolds::Link: return Result(TransferOutcome::LinkInTheWay, EEXIST);
        // Freed again meanwhile, or another file: either way the name was another's.
        case TargetHolds::Nothing:
        case TargetHolds::OtherContent: break;
    }
    return Result(TransferOutcome::TargetTaken, EEXIST);
}

// Gives the name from in fromFolder the name to in toFolder, only if that name is free: by the
// file system's no-replace rename, or where it has none by a hard link and the removal of the
// old name. Neither follows a link at either name. 0 or the error number; kNoSafeRename when the
// file system has neither.
int RenameIfFree(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    if (CurrentPlacementMethods() == PlacementMethods::ClaimAndRenameOnly) return kNoSafeRename;
    if (renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0)
        return errno == EPERM || errno == EOPNOTSUPP ? kNoSafeRename : errno;
    if (unlinkat(fromFolder, from.c_str(), 0) == 0) return 0;
    int error = errno;
    unlinkat(toFolder, to.c_str(), 0);  // the old name could not go: leave it the only one
    return error;
}

// The last way to give a name another without replacing anything, for file systems that offer
// no other: claim the name with an exclusive create, then rename onto the empty file just made.
// A crash in between leaves that empty file; the clean-up before the next run's first write
// into the folder recognises it by the pending file or move mark beside it. 0 or the error number.
int RenameOntoClaim(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    UniqueFd claim(RetryOnInterrupt([&] {
        return openat(toFolder, to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                      0600);
    }));
    if (!claim) return errno;
    struct stat claimed;
    if (fstat(claim.Get(), &claimed) != 0) {
        int error = errno;
        unlinkat(toFolder, to.c_str(), 0);
        return error;
    }
    claim.Reset();
    ReportTransferStep(TransferStep::TargetClaimed);
    // Only ever rename onto the empty file made here: whatever took its place meanwhile is
    // someone else's, and the name counts as taken.
    struct stat now;
    if (fstatat(toFolder, to.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, claimed) ||
        now.st_size != 0)
        return EEXIST;
    if (renameat(fromFolder, from.c_str(), toFolder, to.c_str()) == 0) return 0;
    int error = errno;
    RemoveIfSameFile(toFolder, to, claimed);
    return error;
}

// Gives a written pending file the target name, only if that name is free. 0 or the error number.
int PlacePendingFile(PendingFile& pending, const TargetFolder& folder, const std::string& name) {
    if (pending.IsNameless()) {
        std::string procPath = "/proc/self/fd/" + std::to_string(pending.Fd());
        return linkat(AT_FDCWD, procPath.c_str(), folder.Fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }
    int error = RenameIfFree(folder.Fd(), pending.Name(), folder.Fd(), name);
    if (error == kNoSafeRename)
        error = RenameOntoClaim(folder.Fd(), pending.Name(), folder.Fd(), name);
    if (error == 0) pending.ForgetName();
    return error;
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

// The source open for its copy: read ahead, or opened now into opened.
const OpenedFile& SourceToCopy(const SourceFile& source, const SourceReadAhead* readAhead,
                               OpenedFile& opened) {
    if (readAhead) return readAhead->Opened();
    opened = source.Open();
    return opened;
}

// A copy's result, and which file it placed.
struct PlacedCopy {
    TransferResult result;
    struct stat placed = {};
};

PlacedCopy Copied(TransferResult result) { return {result}; }

// Whether a pending file still needs the source's attributes, or was given them as it was
// copied, from the status the source is checked against before it is named.
enum class Attributes { ToCarry, Carried };

// Gives a pending file that holds the source's bytes the target name, once the source shows
// unchanged since it was opened, with the source's attributes, flushed first where it must be.
PlacedCopy PlaceCopy(const SourceFile& source, const OpenedFile& in, PendingFile& pending,
                     const TargetFolder& folder, const std::string& name, Durability durability,
                     Ownership ownership, Attributes attributes) {
    ReportTransferStep(TransferStep::ContentCopied);
    if (ChangedSince(in.fd.Get(), in.status))
        return Copied(Result(TransferOutcome::SourceChanged, EBUSY));
    if (attributes == Attributes::ToCarry)
        if (int error = CarryAttributes(pending.Fd(), in.status, ownership))
            return Copied(TargetFailure(error));
    // A named pending file is flushed before it takes the target name: the last way of placing
    // it shows an empty file under that name first, and a power cut must not leave it so.
    bool flush = durability == Durability::Immediate || !pending.IsNameless();
    if (flush && RetryOnInterrupt([&] { return fsync(pending.Fd()); }) != 0)
        return Copied(TargetFailure(errno));

    int error = PlacePendingFile(pending, folder, name);
    // Another writer may have taken the name between the check and the placing.
    if (error == EEXIST) return Copied(ExistingTarget(source, folder, name));
    if (error != 0) return Copied(TargetFailure(error));
    PlacedCopy copied{Result(TransferOutcome::Placed)};
    if (fstat(pending.Fd(), &copied.placed) != 0) copied.placed = {};
    if (durability == Durability::Immediate && !folder.Sync()) copied.result = TargetFailure(errno);
    return copied;
}

// The copy itself, of a source open as in (read ahead through in, where readAhead is given),
// once the target name was seen free.
PlacedCopy CopyIntoFreeName(const SourceFile& source, const OpenedFile& in,
                            const SourceReadAhead* readAhead, const TargetFolder& folder,
                            const std::string& name, Durability durability, Ownership ownership) {
    Nameless nameless =
        CurrentPlacementMethods() == PlacementMethods::Any ? Nameless::Allowed : Nameless::Refused;
    // Copied ahead into a nameless file, the source only needs its name now; a folder on another
    // file system than the output folder's cannot give it one, and the source is copied again.
    if (std::unique_ptr<PendingFile> copied = readAhead ? readAhead->TakeNamelessCopy() : nullptr;
        copied && nameless == Nameless::Allowed) {
        const Attributes attributes =
            ownership == Ownership::Copier && readAhead->NamelessCopyHasAttributes()
                ? Attributes::Carried
                : Attributes::ToCarry;
        PlacedCopy placed =
            PlaceCopy(source, in, *copied, folder, name, durability, ownership, attributes);
        if (placed.result.error != EXDEV) return placed;
    }
    std::optional<PendingFile> pending =
        PendingFile::Create(folder.Fd(), name, PendingPurpose::CopyData, nameless);
    if (!pending) return Copied(TargetFailure(errno));
    ContentCopyResult content =
        readAhead ? readAhead->CopyTo(pending->Fd()) : CopyContent(in.fd.Get(), pending->Fd());
    if (content.failedSide == ContentCopyResult::FailedSide::Source)
        return Copied(Result(TransferOutcome::SourceUnreadable, content.error));
    if (!content.Succeeded()) return Copied(TargetFailure(content.error));
    return PlaceCopy(source, in, *pending, folder, name, durability, ownership,
                     Attributes::ToCarry);
}

}  // namespace

int RemoveSource(const SourceFile& source, const struct stat& copied) {
    const int folder = source.AtFolder();
    const char* name = source.AtName().c_str();
    struct stat named;
    if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(named.st_mode) &&
        (source.Link() != SourceLink::Followed || fstatat(folder, name, &named, 0) != 0))
        return ESTALE;
    if (!SameFile(named, copied)) return ESTALE;
    return unlinkat(folder, name, 0) == 0 ? 0 : errno;
}

namespace {

// A move onto a name that is taken: the source goes only when the name holds a regular file
// with its bytes. Two names of one file are left alone: on a file system that ignores letter
// case they may be one entry, and removing the source would remove the file.
TransferResult MoveOntoExisting(const SourceFile& source, const TargetFolder& folder,
                                const std::string& name) {
    OpenedFile in = source.Open();
    if (!in) return SourceFailure(in);
    OpenedFile target = folder.OpenFile(name);
    if (target.LinkInTheWay()) return Result(TransferOutcome::LinkInTheWay, EEXIST);
    if (!target || CompareOpenFiles(in.fd.Get(), in.status, target.fd.Get(), target.status) !=
                       ContentMatch::Same)
        return Result(TransferOutcome::TargetTaken, EEXIST);
    if (IsSameFile(source.Path(), in.status, folder.Fd(), name, target.status))
        return Result(TransferOutcome::AlreadyThere);
    if (int error = RemoveSource(source, in.status)) return Result(TransferOutcome::Failed, error);
    return Result(TransferOutcome::AlreadyThere);
}

// Across file systems, or for a link: the source goes only once its copy is safely on disk.
// A crash in between leaves the file in both places, which a rerun finishes as already there.
// A source read ahead is copied from what was read, and goes only as the file that was read.
TransferResult MoveByCopy(const SourceFile& source, const SourceReadAhead* readAhead,
                          const TargetFolder& folder, const std::string& name) {
    if (NameTaken(folder, name)) return MoveOntoExisting(source, folder, name);
    // A source that cannot be removed would leave the file in two places: leave it in one.
    if (int error = source.FolderRefusesRemoval()) return Result(TransferOutcome::Failed, error);
    OpenedFile opened;
    const OpenedFile& in = SourceToCopy(source, readAhead, opened);
    if (!in) return SourceFailure(in);
    PlacedCopy copy = CopyIntoFreeName(source, in, readAhead, folder, name, Durability::Immediate,
                                       Ownership::Source);
    if (copy.result.outcome == TransferOutcome::AlreadyThere)
        return MoveOntoExisting(source, folder, name);
    if (!copy.result.Done()) {
        // Placed but not made durable: the source stays, so the copy goes.
        if (copy.placed.st_nlink > 0) RemoveIfSameFile(folder.Fd(), name, copy.placed);
        return copy.result;
    }
    ReportTransferStep(TransferStep::MoveCopyDurable);
    if (int error = RemoveSource(source, in.status)) {
        RemoveIfSameFile(folder.Fd(), name, copy.placed);
        return Result(TransferOutcome::Failed, error);
    }
    return copy.result;
}

// A failed rename, by side: the system gives one error for both names.
TransferResult RenameFailure(const SourceFile& source, const TargetFolder& folder, int error) {
    struct stat status;
    if (fstatat(source.AtFolder(), source.AtName().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Result(TransferOutcome::SourceUnreadable, error);
    // A refusal where the target's folder accepts new files is the source folder's, which
    // will not let the file go.
    if (IsRefusal(error) && faccessat(folder.Fd(), ".", W_OK, 0) == 0)
        return Result(TransferOutcome::Failed, error);
    return TargetFailure(error);
}

// A rename placed the source's entry under the name. The source was seen to be a file just
// before; should a link have been put in its place in between, the link moved instead: it goes
// back, and the file is left behind.
TransferResult PlacedByRename(const SourceFile& source, const TargetFolder& folder,
                              const std::string& name) {
    struct stat placed;
    if (source.Link() == SourceLink::Followed ||
        fstatat(folder.Fd(), name.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(placed.st_mode))
        return Result(TransferOutcome::Placed);
    renameat2(folder.Fd(), name.c_str(), source.AtFolder(), source.AtName().c_str(),
              RENAME_NOREPLACE);
    return Result(TransferOutcome::LinkInTheWay, ELOOP);
}

// What the result of a rename means for a move.
TransferResult MoveAfterRename(const SourceFile& source, const SourceReadAhead* readAhead,
                               const TargetFolder& folder, const std::string& name, int error) {
    if (error == 0) return PlacedByRename(source, folder, name);
    if (error == EEXIST) return MoveOntoExisting(source, folder, name);
    if (error == EXDEV) return MoveByCopy(source, readAhead, folder, name);
    return RenameFailure(source, folder, error);
}

// A move within a file system that offers no way to rename without replacing: the target name
// is claimed first, with a move mark beside it that tells a later run's clean-up what an empty
// file under that name means when this move dies before it renames.
TransferResult MoveByClaim(const SourceFile& source, const SourceReadAhead* readAhead,
                           const struct stat& status, const TargetFolder& folder,
                           const std::string& name) {
    // An empty file would look like an unfinished claim once moved: it goes by copy instead,
    // which costs nothing.
    if (status.st_size == 0) return MoveByCopy(source, readAhead, folder, name);
    std::optional<PendingFile> mark =
        PendingFile::Create(folder.Fd(), name, PendingPurpose::MoveMark, Nameless::Refused);
    if (!mark) return TargetFailure(errno);
    int error = RenameOntoClaim(source.AtFolder(), source.AtName(), folder.Fd(), name);
    mark.reset();
    return MoveAfterRename(source, readAhead, folder, name, error);
}

// A copy, of a source read ahead where readAhead is given.
TransferResult CopyFile(const SourceFile& source, const SourceReadAhead* readAhead,
                        const TargetFolder& folder, const std::string& name,
                        Durability durability) {
    // A taken target is settled at once, before a large file is copied for nothing.
    if (NameTaken(folder, name)) return ExistingTarget(source, folder, name);
    OpenedFile opened;
    const OpenedFile& in = SourceToCopy(source, readAhead, opened);
    if (!in) return SourceFailure(in);
    PlacedCopy copy =
        CopyIntoFreeName(source, in, readAhead, folder, name, durability, Ownership::Copier);
    if (copy.result.outcome == TransferOutcome::Placed && copy.placed.st_nlink > 0)
        copy.result.placed = copy.placed;
    return copy.result;
}

// A move, of a source read ahead where readAhead is given: by a rename where the file system
// allows, by a copy and the removal of the source otherwise.
TransferResult MoveFile(const SourceFile& source, const SourceReadAhead* readAhead,
                        const TargetFolder& folder, const std::string& name) {
    struct stat status;
    if (fstatat(source.AtFolder(), source.AtName().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Result(TransferOutcome::SourceUnreadable, errno);
    if (S_ISLNK(status.st_mode)) {
        // A link the scan found moves as that file: its content arrives and the link goes, never
        // the file it points to. One that took a file's place since is left behind.
        if (source.Link() != SourceLink::Followed)
            return Result(TransferOutcome::LinkInTheWay, ELOOP);
        return MoveByCopy(source, readAhead, folder, name);
    }
    // Folders, pipes and devices are not files to arrange.
    if (!S_ISREG(status.st_mode))
        return Result(TransferOutcome::SourceUnreadable, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    int error = RenameIfFree(source.AtFolder(), source.AtName(), folder.Fd(), name);
    if (error == kNoSafeRename) return MoveByClaim(source, readAhead, status, folder, name);
    return MoveAfterRename(source, readAhead, folder, name, error);
}

}  // namespace

TransferResult CopyFileNoReplace(const SourceFile& source, const TargetFolder& folder,
                                 const std::string& name, Durability durability) {
    return CopyFile(source, nullptr, folder, name, durability);
}

TransferResult MoveFileNoReplace(const SourceFile& source, const TargetFolder& folder,
                                 const std::string& name) {
    return MoveFile(source, nullptr, folder, name);
}

TransferResult CopyFileNoReplace(const SourceReadAhead& source, const TargetFolder& folder,
                                 const std::string& name, Durability durability) {
    return CopyFile(source.Source(), &source, folder, name, durability);
}

TransferResult MoveFileNoReplace(const SourceReadAhead& source, const TargetFolder& folder,
                                 const std::string& name) {
    return MoveFile(source.Source(), &source, folder, name);
}

}  // namespace sorvane
