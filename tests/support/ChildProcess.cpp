/*
 * Forks the test process so that one function runs in the child and its result becomes the exit
 * code, while the parent keeps the pid to wait on or kill it. Wait stores the ending, so a later
 * Wait, KillAfter or the destructor returns it without a second waitpid.
 */
#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace sorvane::testing {

ChildProcess::ChildProcess(const std::function<int()>& work) {
    std::fflush(nullptr);  // what the test printed so far must not come out twice
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) _exit(work());
}

ChildProcess::~ChildProcess() {
    if (!ended_) KillAfter(std::chrono::microseconds(0));
}

ChildProcess::Ending ChildProcess::Wait() {
    if (ended_) return ending_;
    int status = 0;
    // A signal arriving during waitpid makes it fail with EINTR, so the loop retries until the
    // child's status is read.
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    ended_ = true;
    if (WIFSIGNALED(status))
        ending_ = {true, WTERMSIG(status)};
    else
        ending_ = {false, WEXITSTATUS(status)};
    return ending_;
}

ChildProcess::Ending ChildProcess::KillAfter(std::chrono::microseconds delay) {
    if (!ended_) {
        std::this_thread::sleep_for(delay);
        kill(pid_, SIGKILL);
    }
    return Wait();
}

}  // namespace sorvane::testing
