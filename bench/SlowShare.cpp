/*
 * Shows a source tree through a slow-open-fs child for as long as the object lives. The
 * constructor forks, runs the program in the foreground in the child, then polls Mounted every 10
 * ms up to 500 times, about 5 s, and throws if the mount never appears. The destructor unmounts
 * with fusermount3 before it reaps the child with waitpid.
 */
#include "bench/SlowShare.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace sorvane::bench {

namespace fs = std::filesystem;

SlowShare::SlowShare(const std::string& program, const std::string& source,
                     const std::string& mount, int openDelayMs, int listDelayMs)
    : mount_(mount) {
    fs::create_directories(mount);
    const std::string openDelay = std::to_string(openDelayMs);
    const std::string listDelay = std::to_string(listDelayMs);
    child_ = fork();
    if (child_ == 0) {
        // Enough threads that every reader's open waits side by side with the others.
        execl(program.c_str(), program.c_str(), source.c_str(), mount.c_str(), "--open-delay-ms",
              openDelay.c_str(), "--list-delay-ms", listDelay.c_str(), "-f", "-o",
              "ro,max_threads=64", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the stdio flushes and atexit handlers copied
        // from the parent.
        _exit(127);
    }
    for (int waited = 0; waited < 500 && !Mounted(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Mounted()) throw std::runtime_error("slow-open-fs did not mount " + mount);
}

SlowShare::~SlowShare() {
    if (std::system(("fusermount3 -u '" + mount_ + "'").c_str()) != 0)
        std::fprintf(stderr, "could not unmount %s\n", mount_.c_str());
    int status = 0;
    waitpid(child_, &status, 0);
}

std::string SlowShare::ProgramBeside(const char* self) {
    return (fs::path(self).parent_path() / "slow-open-fs").string();
}

std::string SlowShare::Unavailable(const std::string& program) {
    if (!fs::exists(program)) return "slow-open-fs was not built (libfuse3-dev is missing)";
    if (!fs::exists("/dev/fuse")) return "no /dev/fuse here";
    return "";
}

bool SlowShare::Mounted() const {
    struct stat here {
    }, parent{};
    // Before mounting, the folder lies on its parent's device; once mounted, stat reports the
    // mounted filesystem's device instead.
    return stat(mount_.c_str(), &here) == 0 &&
           stat(fs::path(mount_).parent_path().c_str(), &parent) == 0 &&
           here.st_dev != parent.st_dev;
}

}  // namespace sorvane::bench
