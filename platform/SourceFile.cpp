#include "platform/SourceFile.h"

#include <fcntl.h>

namespace sorvane {

OpenedFile SourceFile::Open() const {
    return OpenedFile::Regular(AT_FDCWD, path_.c_str(), link_ == SourceLink::None ? O_NOFOLLOW : 0);
}

std::optional<struct stat> SourceFile::Status() const {
    struct stat status;
    const int found =
        link_ == SourceLink::None ? lstat(path_.c_str(), &status) : stat(path_.c_str(), &status);
    if (found != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status;
}

}  // namespace sorvane
