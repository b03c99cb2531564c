/*
 * Reaches one input file through the *at calls, from the working folder or a held folder, and
 * follows a link at its own name only where the scan found one.
 */
#include "platform/SourceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PathText.h"

namespace sorvane {

SourceFile SourceFile::InFolder(int folderFd, std::string name, std::string path) {
    SourceFile file(std::move(path));
    file.atFolder_ = folderFd;
    file.atName_ = std::move(name);
    return file;
}

OpenedFile SourceFile::Open() const {
    return OpenedFile::Regular(atFolder_, atName_.c_str(),
                               link_ == SourceLink::None ? O_NOFOLLOW : 0);
}

std::optional<struct stat> SourceFile::Status() const {
    struct stat status;
    const int flags = link_ == SourceLink::None ? AT_SYMLINK_NOFOLLOW : 0;
    // Without following, a link that now stands at the name fails S_ISREG and gives nothing.
    if (fstatat(atFolder_, atName_.c_str(), &status, flags) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status;
}

int SourceFile::FolderRefusesRemoval() const {
    // In a held folder the name sits directly inside it, hence "."; a plain path is checked at its
    // own folder part.
    const std::string folder = atFolder_ == AT_FDCWD ? FolderOf(atName_) : ".";
    return faccessat(atFolder_, folder.c_str(), W_OK, 0) == 0 ? 0 : errno;
}

}  // namespace sorvane
