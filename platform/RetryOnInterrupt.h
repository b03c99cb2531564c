#pragma once

#include <cerrno>

namespace sorvane {

// Calls a system call again for as long as a signal interrupts it (-1 with EINTR); its result.
// Opens, flushes and locks on network and FUSE file systems can be interrupted, and a failure
// there would otherwise count against a file that is perfectly fine.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    while (true) {
        auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

}  // namespace sorvane
