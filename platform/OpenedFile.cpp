/*
 * Opens a regular file for reading and returns its descriptor, status or error together;
 * ReadChunkBytes sizes reads from that status.
 */
#include "platform/OpenedFile.h"

#include <fcntl.h>

#include <algorithm>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {

OpenedFile OpenedFile::Regular(int folderFd, const char* name, int flags) {
    OpenedFile opened;
    opened.fd = UniqueFd(RetryOnInterrupt(
        [&] { return openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags); }));
    if (!opened.fd) {
        opened.error = errno;
    } else if (fstat(opened.fd.Get(), &opened.status) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(opened.status.st_mode)) {
        // Folders, pipes and devices are not files to arrange.
        opened.error = S_ISDIR(opened.status.st_mode) ? EISDIR : EINVAL;
    }
    // Closed on any error, so a true OpenedFile is always an open regular file.
    if (opened.error != 0) opened.fd.Reset();
    return opened;
}

size_t OpenedFile::ReadChunkBytes(const struct stat& status) {
    constexpr size_t kChunkBytes = 1 << 18;
    // A 100-byte file is read in one 100-byte chunk, an empty one gets 1 so the buffer is never
    // empty, and a 10 MiB file gets 262144.
    return std::clamp<size_t>(static_cast<size_t>(status.st_size), 1, kChunkBytes);
}

}  // namespace sorvane
