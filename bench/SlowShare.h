#pragma once

#include <sys/types.h>

#include <string>

namespace sorvane::bench {

// A tree shown through slow-open-fs (built beside the benchmarks from bench/fuse) for as long as
// the object lives: every open waits openDelayMs, every listing listDelayMs, as on a network
// share. Throws when it does not mount.
class SlowShare {
public:
    SlowShare(const std::string& program, const std::string& source, const std::string& mount,
              int openDelayMs, int listDelayMs = 0);
    ~SlowShare();
    SlowShare(const SlowShare&) = delete;
    SlowShare& operator=(const SlowShare&) = delete;

    // slow-open-fs beside the benchmark program at self (argv[0]).
    static std::string ProgramBeside(const char* self);
    // Why a share cannot be mounted here (no slow-open-fs, no /dev/fuse); empty when it can.
    static std::string Unavailable(const std::string& program);

private:
    bool Mounted() const;

    std::string mount_;
    pid_t child_ = -1;
};

}  // namespace sorvane::bench
