#include "engine/DiskUndoFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/FileName.h"
#include "platform/OpenedFile.h"
#include "platform/PathText.h"
#include "platform/RetryOnInterrupt.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

UniqueFd OpenNoLink(const std::string& path) {
    return UniqueFd(RetryOnInterrupt(
        [&] { return open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
}

// Where undo puts a file back: the folder of path, reached as a path the user gave is (the
// input tree is taken as it is), and held open while the file is placed there by name.
FolderOpening FolderOfPath(const std::string& path) {
    const std::string folder = FolderOf(path);
    return OutputFolder(folder).Open(folder, FolderCreation::OpenOnly);
}

// What a look at a name finds when its folder below the output folder could not be reached: a
// link, or a folder that cannot be entered, stands on the way. It is reported as a link, which
// undo neither follows nor touches, and names as kept.
bool BlockedOnTheWay(struct stat& status) {
    status = {};
    status.st_mode = S_IFLNK;
    return true;
}

}  // namespace

void DiskUndoFileOps::EnterRun(const std::string& inputFolder, const std::string& outputFolder) {
    input_ = inputFolder;
    output_.emplace(outputFolder);
}

bool DiskUndoFileOps::InInput(const std::string& path) const {
    return !input_.empty() && (path == input_ || IsBelow(path, input_));
}

// An input folder inside the output folder is the user's tree like any other input folder.
std::optional<DiskUndoFileOps::HeldPlace> DiskUndoFileOps::HeldPlaceOf(const std::string& path) {
    if (!output_ || !IsBelow(path, output_->Path()) || InInput(path)) return std::nullopt;
    return HeldPlace{output_->Open(FolderOf(path), FolderCreation::OpenOnly), FileNameOf(path)};
}

// A file taken back out of the output: by its name in its held folder below the output folder,
// so no link on the way there is followed (a link at its own name is never moved either).
SourceFile DiskUndoFileOps::SourceOf(const std::optional<HeldPlace>& held,
                                     const std::string& path) {
    return held ? SourceFile::InFolder(held->folder.folder->Fd(), held->name, path)
                : SourceFile(path);
}

bool DiskUndoFileOps::Look(const std::string& path, struct stat& status) {
    std::optional<HeldPlace> held = HeldPlaceOf(path);
    if (!held) return lstat(path.c_str(), &status) == 0;
    if (!held->folder) {
        if (held->folder.problem == FolderProblem::Missing) return false;
        return BlockedOnTheWay(status);
    }
    return fstatat(held->folder.folder->Fd(), held->name.c_str(), &status,
                   AT_SYMLINK_NOFOLLOW) == 0;
}

ContentMatch DiskUndoFileOps::Compare(const std::string& source, const std::string& placed) {
    // The source as the user's (a link to a file counts as that file); the placed file never
    // through a link.
    const OpenedFile a = SourceFile(source, SourceLink::Followed).Open();
    std::optional<HeldPlace> held = HeldPlaceOf(placed);
    if (held && !held->folder) return ContentMatch::Unreadable;
    const OpenedFile b = held ? held->folder.folder->OpenFile(held->name)
                              : OpenedFile::Regular(AT_FDCWD, placed.c_str(), O_NOFOLLOW);
    if (!a || !b) return ContentMatch::Unreadable;
    return CompareOpenFiles(a.fd.Get(), a.status, b.fd.Get(), b.status);
}

std::optional<ContentHash> DiskUndoFileOps::Hash(const std::string& path) {
    std::optional<HeldPlace> held = HeldPlaceOf(path);
    if (held && !held->folder) return std::nullopt;
    const UniqueFd fd = held ? std::move(held->folder.folder->OpenFile(held->name).fd)
                             : OpenNoLink(path);
    if (!fd) return std::nullopt;
    return HashFileContent(fd.Get());
}

TransferResult DiskUndoFileOps::MoveBack(const std::string& from, const std::string& to) {
    std::optional<HeldPlace> held = HeldPlaceOf(from);
    if (held && !held->folder) return {TransferOutcome::LinkInTheWay, ELOOP};
    const FolderOpening folder = FolderOfPath(to);
    if (!folder) return {TransferOutcome::Failed, folder.error};
    return MoveFileNoReplace(SourceOf(held, from), *folder.folder, FileNameOf(to));
}

TransferResult DiskUndoFileOps::CopyBack(const std::string& from, const std::string& to,
                                         int64_t lastWriteNs, uint32_t bits) {
    std::optional<HeldPlace> held = HeldPlaceOf(from);
    if (held && !held->folder) return {TransferOutcome::LinkInTheWay, ELOOP};
    const FolderOpening folder = FolderOfPath(to);
    if (!folder) return {TransferOutcome::Failed, folder.error};
    TransferResult result = CopyFileNoReplace(SourceOf(held, from), *folder.folder, FileNameOf(to),
                                              Durability::Immediate);
    if (result.outcome == TransferOutcome::Placed && !SetTimeAndBits(to, lastWriteNs, bits))
        return {TransferOutcome::Failed, errno};
    return result;
}

bool DiskUndoFileOps::SetTimeAndBits(const std::string& path, int64_t lastWriteNs, uint32_t bits) {
    UniqueFd fd = OpenNoLink(path);
    if (!fd) return false;
    struct timespec times[2] = {{0, UTIME_OMIT},
                                {static_cast<time_t>(lastWriteNs / 1000000000),
                                 static_cast<long>(lastWriteNs % 1000000000)}};
    if (fchmod(fd.Get(), bits & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP) return false;
    return futimens(fd.Get(), times) == 0 && fsync(fd.Get()) == 0;
}

bool DiskUndoFileOps::RemoveFile(const std::string& path, const struct stat& expected) {
    std::optional<HeldPlace> held = HeldPlaceOf(path);
    if (held && !held->folder) return false;
    const int folder = held ? held->folder.folder->Fd() : AT_FDCWD;
    const char* name = held ? held->name.c_str() : path.c_str();
    struct stat now;
    if (fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != expected.st_dev ||
        now.st_ino != expected.st_ino)
        return false;
    return unlinkat(folder, name, 0) == 0;
}

bool DiskUndoFileOps::RemoveEmptyFolder(const std::string& path) {
    std::optional<HeldPlace> held = HeldPlaceOf(path);
    if (!held) return rmdir(path.c_str()) == 0;
    // A link at the name is not a folder to this call: it stays.
    return held->folder &&
           unlinkat(held->folder.folder->Fd(), held->name.c_str(), AT_REMOVEDIR) == 0;
}

bool DiskUndoFileOps::MakeFolder(const std::string& path, uint32_t bits) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
    const std::string parent = FolderOf(path);
    if (parent != path && !MakeFolder(parent, 0777)) return false;
    if (mkdir(path.c_str(), bits & 07777) != 0 && errno != EEXIST) return false;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace sorvane
