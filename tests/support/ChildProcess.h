#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace sorvane::testing {

// A forked copy of the test process that runs one function and ends with its result, and that
// the test can kill with SIGKILL at any moment, as a crash or kill -9 would end a run.
class ChildProcess {
public:
    // How the child ended.
    struct Ending {
        bool killed = false;  // by a signal; otherwise it exited
        int code = 0;         // the exit code, or the signal
    };

    // Starts the child; work's result becomes its exit code. The child ends with _exit, so no
    // destructor, exit handler or leak check of the test process runs twice.
    explicit ChildProcess(const std::function<int()>& work);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for the child to end by itself.
    Ending Wait();
    // Sends SIGKILL after the delay (at once when the child has already ended), then waits.
    Ending KillAfter(std::chrono::microseconds delay);

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    Ending ending_;
};

}  // namespace sorvane::testing
