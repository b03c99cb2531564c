/*
 * Takes or tests the one-byte lock of a run. Each call opens the lock file anew, creating it if
 * needed, and points at the byte whose offset is the run's number. TryTake keeps that descriptor
 * inside the RunLock, while IsHeld closes its own on return.
 */
#include "engine/RunLock.h"

#include <fcntl.h>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

UniqueFd OpenLockFile(const std::string& path) {
    return UniqueFd(RetryOnInterrupt([&] {
        return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
}

struct flock ByteOf(int64_t run, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(run);
    lock.l_len = 1;
    return lock;
}

}  // namespace

std::optional<RunLock> RunLock::TryTake(const std::string& lockFile, int64_t run) {
    UniqueFd fd = OpenLockFile(lockFile);
    if (!fd) return std::nullopt;
    struct flock lock = ByteOf(run, F_WRLCK);
    // Does not wait: a byte locked through any other open file of the lock file fails at once.
    if (RetryOnInterrupt([&] { return fcntl(fd.Get(), F_OFD_SETLK, &lock); }) != 0)
        return std::nullopt;
    return RunLock(std::move(fd));
}

bool RunLock::IsHeld(const std::string& lockFile, int64_t run) {
    UniqueFd fd = OpenLockFile(lockFile);
    if (!fd) return false;
    struct flock lock = ByteOf(run, F_WRLCK);
    // A fresh open file never conflicts with itself, so any lock found belongs to another holder,
    // even one in this process.
    return fcntl(fd.Get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace sorvane
