/*
 * Throttles reports by steady-clock spacing; a forced report restarts the interval.
 */
#include "engine/ReportPacer.h"

namespace sorvane {

bool ReportPacer::Due(bool always) {
    const auto now = std::chrono::steady_clock::now();
    if (!always && now - last_ < spacing_) return false;
    last_ = now;
    return true;
}

}  // namespace sorvane
