/*
 * Answers questions about names in one folder held open, every call relative to its descriptor.
 * Holds looks at the name without following any link, then opens both the name and the source, and
 * decides by file identity before it compares content.
 */
#include "platform/TargetFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileContent.h"
#include "platform/PendingFile.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {

std::string TargetFolder::PathOf(std::string_view name) const {
    std::string path = path_;
    // "out" and "x" give "out/x", while "/" and "x" give "/x" without a doubled slash.
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(name);
}

OpenedFile TargetFolder::OpenFile(const std::string& name) const {
    return OpenedFile::Regular(fd_.Get(), name.c_str(), O_NOFOLLOW);
}

TargetHolds TargetFolder::Holds(const SourceFile& source, const std::string& name) const {
    struct stat status;
    if (fstatat(fd_.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? TargetHolds::Nothing : TargetHolds::OtherContent;
    if (S_ISLNK(status.st_mode)) return TargetHolds::Link;
    // Compared on the descriptor that was opened: what the name holds by then is what counts.
    OpenedFile target = OpenFile(name);
    if (!target) return target.LinkInTheWay() ? TargetHolds::Link : TargetHolds::OtherContent;
    OpenedFile opened = source.Open();
    if (!opened) return TargetHolds::OtherContent;
    // The same device and inode mean the target is the source under another name, which is settled
    // without reading either.
    if (opened.status.st_dev == target.status.st_dev &&
        opened.status.st_ino == target.status.st_ino)
        return TargetHolds::OneFile;
    return CompareOpenFiles(opened.fd.Get(), opened.status, target.fd.Get(), target.status) ==
                   ContentMatch::Same
               ? TargetHolds::SameContent
               : TargetHolds::OtherContent;
}

void TargetFolder::RemoveStaleTransferFiles(std::chrono::system_clock::time_point runStart) const {
    RemoveStalePendingFiles(fd_.Get(), runStart);
}

bool TargetFolder::Sync() const {
    return RetryOnInterrupt([&] { return fsync(fd_.Get()); }) == 0;
}

}  // namespace sorvane
