/*
 * Carries out undo's file operations by path on POSIX: looking at, comparing, hashing, moving and
 * copying files back, stamping them, and removing and creating files and folders. Names are looked
 * at with lstat and opened with O_NOFOLLOW, and a file must be regular at its name before it is
 * moved or copied back. A file goes back into its folder, opened by FolderOfPath, by name without
 * replacing what is there.
 */
#include "engine/PathUndoFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/FileName.h"
#include "platform/OpenedFile.h"
#include "platform/OutputFolder.h"
#include "platform/PathText.h"
#include "platform/RetryOnInterrupt.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

UniqueFd OpenNoLink(const std::string& path) {
    return UniqueFd(RetryOnInterrupt(
        [&] { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
}

bool IsRegular(const std::string& path) {
    struct stat status;
    // A link at path counts as not regular, even when it points to a regular file.
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Where undo puts a file back: the folder of path, reached as a path the user gave is (the
// input tree is taken as it is), and held open while the file is placed there by name.
FolderOpening FolderOfPath(const std::string& path) {
    const std::string folder = FolderOf(path);
    return OutputFolder(folder).Open(folder, FolderCreation::OpenOnly);
}

}  // namespace

bool PathUndoFileOps::Look(const std::string& path, struct stat& status) {
    return lstat(path.c_str(), &status) == 0;
}

ContentMatch PathUndoFileOps::Compare(const std::string& source, const std::string& placed) {
    // The source as the user's (a link to a file counts as that file); the placed file never
    // through a link at its name.
    const OpenedFile a = SourceFile(source, SourceLink::Followed).Open();
    const OpenedFile b = OpenedFile::Regular(AT_FDCWD, placed.c_str(), O_NOFOLLOW);
    if (!a || !b) return ContentMatch::Unreadable;
    return CompareOpenFiles(a.fd.Get(), a.status, b.fd.Get(), b.status);
}

std::optional<ContentHash> PathUndoFileOps::Hash(const std::string& path) {
    UniqueFd fd = OpenNoLink(path);
    if (!fd) return std::nullopt;
    return HashFileContent(fd.Get());
}

TransferResult PathUndoFileOps::MoveBack(const std::string& from, const std::string& to) {
    // Anything at from that is not a regular file, a link included, is reported as unreadable with
    // ELOOP, as an O_NOFOLLOW open of a link would be.
    if (!IsRegular(from)) return {TransferOutcome::SourceUnreadable, ELOOP};
    const FolderOpening folder = FolderOfPath(to);
    if (!folder) return {TransferOutcome::Failed, folder.error};
    return MoveFileNoReplace(SourceFile(from), *folder.folder, FileNameOf(to));
}

TransferResult PathUndoFileOps::CopyBack(const std::string& from, const std::string& to,
                                         int64_t lastWriteNs, uint32_t bits) {
    if (!IsRegular(from)) return {TransferOutcome::SourceUnreadable, ELOOP};
    const FolderOpening folder = FolderOfPath(to);
    if (!folder) return {TransferOutcome::Failed, folder.error};
    TransferResult result =
        CopyFileNoReplace(SourceFile(from), *folder.folder, FileNameOf(to), Durability::Immediate);
    // Time and bits are set only on a copy that was placed; if setting them fails, the result
    // becomes Failed with the errno that call left.
    if (result.outcome == TransferOutcome::Placed && !SetTimeAndBits(to, lastWriteNs, bits))
        return {TransferOutcome::Failed, errno};
    return result;
}

bool PathUndoFileOps::SetTimeAndBits(const std::string& path, int64_t lastWriteNs, uint32_t bits) {
    UniqueFd fd = OpenNoLink(path);
    if (!fd) return false;
    // The access time is left as it is; the write time is split from nanoseconds, so 1500000000250
    // gives 1500 s and 250 ns.
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(lastWriteNs / 1000000000),
                                 static_cast<long>(lastWriteNs % 1000000000)}};
    // The mask keeps the permission, set-id and sticky bits; a file system that refuses chmod with
    // EPERM or EOPNOTSUPP does not fail the call, any other error does.
    if (fchmod(fd.Get(), bits & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP) return false;
    // The fsync makes the time and bits durable before success is reported.
    return futimens(fd.Get(), times) == 0 && fsync(fd.Get()) == 0;
}

bool PathUndoFileOps::RemoveFile(const std::string& path, const struct stat& expected) {
    struct stat now;
    // Removes only while the name holds the device and inode seen before, so a file put at that
    // name since is left in place.
    if (lstat(path.c_str(), &now) != 0 || now.st_dev != expected.st_dev ||
        now.st_ino != expected.st_ino)
        return false;
    return unlink(path.c_str()) == 0;
}

bool PathUndoFileOps::RemoveEmptyFolder(const std::string& path) {
    return rmdir(path.c_str()) == 0;
}

bool PathUndoFileOps::MakeFolder(const std::string& path, uint32_t bits) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    const std::string parent = FolderOf(path);
    // Parents are made first, with 0777 narrowed by the umask, recursing until a folder exists or
    // FolderOf gives the path itself.
    if (parent != path && !MakeFolder(parent, 0777)) return false;
    // EEXIST is let through, as the folder may appear between the lstat and the mkdir; the last
    // lstat then checks it is a folder.
    if (mkdir(path.c_str(), bits & 07777) != 0 && errno != EEXIST) return false;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace sorvane
