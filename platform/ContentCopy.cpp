#include "platform/ContentCopy.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "platform/DescriptorWrite.h"

namespace sorvane {
namespace {

using FailedSide = ContentCopyResult::FailedSide;

constexpr size_t kBufferBytes = 1 << 16;
// The most one kernel copy is asked for: large enough to be cheap, small enough to leave the
// kernel's loop often, so that a kill ends a copy of a large file at once.
constexpr size_t kKernelCopyBytes = 1 << 24;

ContentCopyResult Failure(FailedSide side, int error) { return {side, error}; }

ContentCopyResult CopyByReadAndWrite(int source, int target) {
    char buffer[kBufferBytes];
    while (true) {
        ssize_t got = read(source, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure(FailedSide::Source, errno);
        if (got == 0) return {};
        if (!WriteAll(target, std::string_view(buffer, static_cast<size_t>(got))))
            return Failure(FailedSide::Target, errno);
    }
}

// Errors with which the kernel declines to copy between these two files at all.
bool KernelCopyDeclined(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP ||
           error == EBADF || error == EPERM;
}

}  // namespace

ContentCopyResult CopyContent(int source, int target) {
    bool copiedAny = false;
    while (true) {
        ssize_t copied = copy_file_range(source, nullptr, target, nullptr, kKernelCopyBytes, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0 && !copiedAny && KernelCopyDeclined(errno))
            return CopyByReadAndWrite(source, target);
        if (copied < 0) {
            // The kernel does not say which side failed: an input error is the source's, a full
            // disk, a refusal or anything else the target's.
            int error = errno;
            return Failure(error == EIO ? FailedSide::Source : FailedSide::Target, error);
        }
        // Some kernels answer "nothing more" at once for files whose size they cannot tell;
        // the reads then say where the end really is, so a short copy is never taken as whole.
        if (copied == 0) return CopyByReadAndWrite(source, target);
        copiedAny = true;
    }
}

}  // namespace sorvane
