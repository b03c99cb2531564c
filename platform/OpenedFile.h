#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <cstddef>

#include "platform/UniqueFd.h"

namespace sorvane {

// A regular file opened for reading: its descriptor and status, or the system's error number.
struct OpenedFile {
    UniqueFd fd;
    struct stat status = {};
    // 0 when open; ELOOP for a link at a name opened without following it; EISDIR or EINVAL for
    // a folder, pipe or device; otherwise what the system said.
    int error = 0;

    explicit operator bool() const { return static_cast<bool>(fd); }
    // A link stands where a file was to be opened without following one.
    bool LinkInTheWay() const { return error == ELOOP; }

    // Opens name relative to the folder held by folderFd (AT_FDCWD: the working folder) for
    // reading, with the extra open flags given (O_NOFOLLOW), and without waiting, so that a pipe
    // put in a file's place cannot hang the program. Anything but a regular file is refused.
    static OpenedFile Regular(int folderFd, const char* name, int flags);

    // How many bytes to read from a regular file of this status at a time: a chunk of 256 KiB,
    // or the whole file when it is smaller, since a fresh buffer costs in proportion to its size.
    static size_t ReadChunkBytes(const struct stat& status);
};

}  // namespace sorvane
