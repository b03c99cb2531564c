/*
 * Opens a path only when it names a regular file, filling in its status, and sizes read chunks
 * from that status.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>

#include <algorithm>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {

UniqueFd OpenRegularFile(const std::string& path, struct stat& status) {
    UniqueFd fd(
        RetryOnInterrupt([&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    return fd;
}

size_t ReadChunkBytes(const struct stat& status) {
    constexpr size_t kChunkBytes = 1 << 18;
    // An empty file still gets a chunk of 1 byte, never 0; a 10-byte file gets 10.
    return std::clamp<size_t>(static_cast<size_t>(status.st_size), 1, kChunkBytes);
}

}  // namespace sorvane
