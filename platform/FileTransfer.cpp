#include "platform/FileTransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/FileContent.h"
#include "platform/PathText.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

bool Exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TransferResult Result(TransferOutcome outcome, int error = 0) { return {outcome, error}; }

// A failure on the target's side, by what the system said.
TransferResult TargetFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT: return Result(TransferOutcome::NoSpace, error);
        case EACCES:
        case EPERM:
        case EROFS: return Result(TransferOutcome::TargetRefused, error);
        default: return Result(TransferOutcome::Failed, error);
    }
}

// The target name is taken: done when it already holds the source's bytes.
TransferResult ExistingTarget(const std::string& source, const std::string& target) {
    if (CompareFileContent(source, target) == ContentMatch::Same)
        return Result(TransferOutcome::AlreadyThere);
    return Result(TransferOutcome::TargetTaken, EEXIST);
}

// Which side of a copy failed, and why.
struct CopyFailure {
    bool onSource = false;
    int error = 0;
};

bool CopyWithReadWrite(int in, int out, CopyFailure& failure) {
    char buffer[1 << 16];
    while (true) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failure = {true, errno};
            return false;
        }
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t n = write(out, buffer + done, static_cast<size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = {false, n < 0 ? errno : EIO};
                return false;
            }
            done += n;
        }
    }
}

// The kernel's copy, which lets file systems share blocks; a byte loop where it is refused.
bool CopyContent(int in, int out, off_t size, CopyFailure& failure) {
    off_t copied = 0;
    while (copied < size) {
        ssize_t n =
            copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - copied), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && copied == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
             errno == EBADF || errno == EPERM))
            return CopyWithReadWrite(in, out, failure);
        if (n < 0) {
            // The kernel does not say which side failed; a full disk or a refusal is the target's.
            int error = errno;
            failure = {error == EIO, error};
            return false;
        }
        if (n == 0) break;  // the source shrank meanwhile; copy what is there
        copied += n;
    }
    // Whatever the source grew by meanwhile comes along too.
    return CopyWithReadWrite(in, out, failure);
}

// A nameless file in folder, or when the file system cannot make one, a hidden temporary name.
struct PendingFile {
    UniqueFd fd;
    std::string temporaryName;  // empty for a nameless file
};

bool OpenPendingFile(const std::string& folder, PendingFile& pending) {
    // A nameless file is linked into place through /proc, which must be there for it.
    static const bool canLinkNameless = access("/proc/self/fd", X_OK) == 0;
    if (canLinkNameless) {
        pending.fd = UniqueFd(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (pending.fd) return true;
    }
    std::string name = folder + "/.sorvane-copy-XXXXXX";
    pending.fd = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
    if (!pending.fd) return false;
    pending.temporaryName = name;
    return true;
}

// Gives the pending file the target name, only if that name is free.
bool LinkIntoPlace(const PendingFile& pending, const std::string& target) {
    if (pending.temporaryName.empty()) {
        std::string procPath = "/proc/self/fd/" + std::to_string(pending.fd.Get());
        return linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (renameat2(AT_FDCWD, pending.temporaryName.c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link also fails when the name is taken.
    if (link(pending.temporaryName.c_str(), target.c_str()) != 0) return false;
    unlink(pending.temporaryName.c_str());
    return true;
}

bool SyncFolder(const std::string& folder) {
    UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && fsync(fd.Get()) == 0;
}

// The copy itself, once the target name was seen free.
TransferResult CopyIntoFreeName(const std::string& source, const std::string& target,
                                Durability durability) {
    UniqueFd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!in) return Result(TransferOutcome::SourceUnreadable, errno);
    struct stat status;
    if (fstat(in.Get(), &status) != 0) return Result(TransferOutcome::SourceUnreadable, errno);
    if (!S_ISREG(status.st_mode))
        return Result(TransferOutcome::SourceUnreadable, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);

    std::string folder = FolderOf(target);
    PendingFile pending;
    if (!OpenPendingFile(folder, pending)) return TargetFailure(errno);
    struct timespec times[2] = {status.st_atim, status.st_mtim};
    CopyFailure failure;
    bool ready = CopyContent(in.Get(), pending.fd.Get(), status.st_size, failure);
    if (ready && (fchmod(pending.fd.Get(), status.st_mode & 07777) != 0 ||
                  futimens(pending.fd.Get(), times) != 0 ||
                  (durability == Durability::Immediate && fsync(pending.fd.Get()) != 0))) {
        failure = {false, errno};
        ready = false;
    }
    bool placed = ready && LinkIntoPlace(pending, target);
    int linkError = errno;
    if (!pending.temporaryName.empty()) unlink(pending.temporaryName.c_str());
    if (!ready) {
        if (failure.onSource) return Result(TransferOutcome::SourceUnreadable, failure.error);
        return TargetFailure(failure.error);
    }
    if (!placed) {
        // Another writer took the name between the check and the link.
        if (linkError == EEXIST) return ExistingTarget(source, target);
        return TargetFailure(linkError);
    }
    if (durability == Durability::Immediate && !SyncFolder(folder)) return TargetFailure(errno);
    return Result(TransferOutcome::Placed);
}

// A move onto a name that is taken: the source goes only when the target already holds its
// bytes. Two names of one file are left alone: on a file system that ignores letter case they
// may be one entry, and removing the source would remove the file.
TransferResult MoveOntoExisting(const std::string& source, const std::string& target) {
    if (IsSameFile(source, target)) return Result(TransferOutcome::AlreadyThere);
    if (CompareFileContent(source, target) != ContentMatch::Same)
        return Result(TransferOutcome::TargetTaken, EEXIST);
    if (unlink(source.c_str()) != 0) return Result(TransferOutcome::Failed, errno);
    return Result(TransferOutcome::AlreadyThere);
}

// Across file systems, or for a link: the source goes only once its copy is safely on disk.
TransferResult MoveByCopy(const std::string& source, const std::string& target) {
    TransferResult copied = CopyFileNoReplace(source, target, Durability::Immediate);
    if (copied.outcome == TransferOutcome::AlreadyThere) return MoveOntoExisting(source, target);
    if (!copied.Done()) return copied;
    if (unlink(source.c_str()) != 0) return Result(TransferOutcome::Failed, errno);
    return copied;
}

// A failed rename, by what the system said.
TransferResult RenameFailure(int error) {
    if (error == ENOENT || error == ELOOP) return Result(TransferOutcome::SourceUnreadable, error);
    return TargetFailure(error);
}

}  // namespace

TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability) {
    // A taken target is settled at once, before a large file is copied for nothing.
    if (Exists(target)) return ExistingTarget(source, target);
    return CopyIntoFreeName(source, target, durability);
}

TransferResult MoveFileNoReplace(const std::string& source, const std::string& target) {
    // A link to a file moves as that file: its content arrives and the link goes, never the
    // file it points to.
    if (IsSymbolicLink(source)) return MoveByCopy(source, target);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return Result(TransferOutcome::Placed);
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // No no-replace rename on this file system: a hard link also refuses a taken name.
        if (link(source.c_str(), target.c_str()) == 0) {
            if (unlink(source.c_str()) == 0) return Result(TransferOutcome::Placed);
            error = errno;
            unlink(target.c_str());  // the source could not go: leave it the only name
            return Result(TransferOutcome::Failed, error);
        }
        error = errno;
    }
    if (error == EEXIST) return MoveOntoExisting(source, target);
    if (error == EXDEV) return MoveByCopy(source, target);
    return RenameFailure(error);
}

bool SyncFileSystemOf(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd && syncfs(fd.Get()) == 0;
}

}  // namespace sorvane
