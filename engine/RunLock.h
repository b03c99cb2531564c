#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/UniqueFd.h"

namespace sorvane {

// The lock that tells a run in progress: held by the process that carries out a run, or undoes
// one, for as long as it does. It is a lock on one byte of a lock file beside the history, the
// byte of the run's number, owned by an open file (not by a process or thread), so the system
// lets it go the moment its holder ends, killed or not, and two holders in one process exclude
// each other too.
class RunLock {
public:
    // Takes the lock of a run; nothing when someone else holds it, or the lock file cannot be
    // opened (errno set).
    static std::optional<RunLock> TryTake(const std::string& lockFile, int64_t run);
    // True while anyone else holds the lock of a run.
    static bool IsHeld(const std::string& lockFile, int64_t run);

private:
    explicit RunLock(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;  // closing it lets the lock go
};

}  // namespace sorvane
