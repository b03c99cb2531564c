#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace sorvane::testing {

// An unprivileged user to run a step as, for what root never meets (CI runs as root, and
// permission bits do not stop root): a refusal, or a second user beside the one that runs the
// program. nobody unless another user id is given. A command runs through setpriv, a function in
// a forked copy of the test that gives up root's rights.
//
// A command can only start a program the user can reach: a build folder inside a clone under a
// folder of mode 700 is out of its reach, so Reachable() gives a copy of the program in a fresh
// folder of mode 0755 under the system's temporary folder.
class OtherUser {
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;

    explicit OtherUser(uid_t uid = kNobody, gid_t gid = kNogroup);

    uid_t Uid() const { return uid_; }
    gid_t Gid() const { return gid_; }

    // Why steps cannot run as the user here (not root, no setpriv), for a test to skip with; empty
    // when they can.
    std::string Problem() const;

    // The path of a copy of program that the user may run, made at the first call and removed with
    // the object.
    std::string Reachable(const std::string& program);

    // Runs a shell command as the user; its exit status, or -1 when it could not be run so.
    int Run(const std::string& command) const;

    // Runs step in a forked child as the user (as the current user when that is not root, which
    // meets the refusals already); what step answers, "" for nothing wrong.
    std::string RunInChild(const std::function<std::string()>& step) const;

private:
    uid_t uid_;
    gid_t gid_;
    TempFolder programs_;
    std::string program_;  // the copy Reachable made
};

}  // namespace sorvane::testing
