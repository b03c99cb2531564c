/*
 * Supplies the two clocks that Time and Best read: the process's processor time from
 * CLOCK_PROCESS_CPUTIME_ID, and steady-clock wall seconds since a start.
 */
#include "bench/PassTimer.h"

#include <ctime>

namespace sorvane::bench {

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sorvane::bench
