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
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(name);
}

OpenedTarget TargetFolder::OpenFile(const std::string& name) const {
    OpenedTarget opened;
    opened.fd = UniqueFd(RetryOnInterrupt([&] {
        return openat(fd_.Get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }));
    if (!opened.fd) {
        opened.error = errno;
    } else if (fstat(opened.fd.Get(), &opened.status) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(opened.status.st_mode)) {
        opened.error = S_ISDIR(opened.status.st_mode) ? EISDIR : EINVAL;
    }
    if (opened.error != 0) opened.fd.Reset();
    return opened;
}

TargetHolds TargetFolder::Holds(const SourceFile& source, const std::string& name) const {
    struct stat status;
    if (fstatat(fd_.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? TargetHolds::Nothing : TargetHolds::OtherContent;
    if (S_ISLNK(status.st_mode)) return TargetHolds::Link;
    // Compared on the descriptor that was opened: what the name holds by then is what counts.
    OpenedTarget target = OpenFile(name);
    if (!target) return target.error == ELOOP ? TargetHolds::Link : TargetHolds::OtherContent;
    OpenedSource opened = source.Open();
    if (!opened) return TargetHolds::OtherContent;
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
