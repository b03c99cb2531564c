#pragma once

#include <string>

#include "platform/UniqueFd.h"

namespace sorvane {

// Lets one process per user login hold a named lock: an advisory lock on a file of that name
// in the user's runtime folder. The kernel drops the lock when the process ends, however it
// ends, so a crashed copy never blocks the next start.
class SingleInstanceLock {
public:
    enum class State {
        kHeld,        // this process holds the lock
        kTaken,       // another process holds it (or its file may not be opened)
        kUnavailable  // no lock could be set up; the caller runs as if it were alone
    };

    // Tries once, without waiting, to take the lock `name` (a plain file name).
    explicit SingleInstanceLock(const std::string& name);

    State GetState() const { return state_; }
    bool AnotherInstanceRuns() const { return state_ == State::kTaken; }
    // The lock file tried, or "" when no folder for it could be found.
    const std::string& Path() const { return path_; }
    // Where the holder listens for a second start (InstanceChannel): beside the lock file.
    std::string ChannelPath() const { return path_.empty() ? "" : path_ + ".socket"; }

    // The folder that holds the lock files: $XDG_RUNTIME_DIR, or where that is unset, a
    // folder "sorvane-UID" of the user's own (mode 0700) in the temporary folder. "" when
    // the latter exists but is not safe to use (someone else's, or not a real folder).
    static std::string LockFolder();

private:
    State Take();

    std::string path_;
    UniqueFd file_;
    State state_;
};

}  // namespace sorvane
