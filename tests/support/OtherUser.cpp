/*
 * Runs steps as another user in two ways: Run starts a shell command through setpriv with the
 * stored uid and gid, and RunInChild forks the test and drops root in the child before calling a
 * function. Reachable copies a program once into the object's own TempFolder so that user can
 * start it.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace sorvane::testing {

OtherUser::OtherUser(uid_t uid, gid_t gid) : uid_(uid), gid_(gid) {}

std::string OtherUser::Problem() const {
    if (geteuid() != 0) return "only root can run a step as another user";
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
        return "cannot run a command as another user here (no setpriv)";
    return "";
}

std::string OtherUser::Reachable(const std::string& program) {
    // Only the first call copies; later calls return that copy whatever program they name.
    if (!program_.empty()) return program_;
    // TempFolder makes its folder for its owner alone.
    if (chmod(programs_.Path().c_str(), 0755) != 0)
        throw std::runtime_error("cannot open " + programs_.Path() + " to other users");
    std::string copy = programs_ / std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, copy);
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    program_ = copy;
    return program_;
}

int OtherUser::Run(const std::string& command) const {
    if (!Problem().empty()) return -1;
    const std::string uid = "--reuid=" + std::to_string(uid_);
    const std::string gid = "--regid=" + std::to_string(gid_);
    const pid_t child = fork();
    if (child == 0) {
        execlp("setpriv", "setpriv", uid.c_str(), gid.c_str(), "--clear-groups", "sh", "-c",
               command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OtherUser::RunInChild(const std::function<std::string()>& step) const {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // Groups go first and the gid before the uid, since after setuid the process no longer has
        // the right to change them; a test not run as root skips the drop.
        const bool unprivileged = geteuid() != 0 || (setgroups(0, nullptr) == 0 &&
                                                     setgid(gid_) == 0 && setuid(uid_) == 0);
        const std::string problem =
            unprivileged ? step() : "could not become the user " + std::to_string(uid_);
        [[maybe_unused]] ssize_t written = write(channel[1], problem.data(), problem.size());
        _exit(0);
    }
    close(channel[1]);
    std::string problem;
    char buffer[512];
    ssize_t got;
    // Reads until the child's _exit closes its write end; the parent closed its own write end
    // first, or read would never see end of file.
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        problem.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal, as when the step crashes, gives no answer of its own.
    return WIFEXITED(status) ? problem : "the step died";
}

}  // namespace sorvane::testing
