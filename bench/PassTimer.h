#pragma once

#include <algorithm>
#include <chrono>

namespace sorvane::bench {

// Wall-clock and processor time of one pass. On a machine shared with other work the wall clock
// also counts the waits for a processor, so passes are compared by processor time too; a pass
// that waits for a disk or a share shows it in the wall clock alone.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

double ProcessorSeconds();
double SecondsSince(std::chrono::steady_clock::time_point start);

template <typename Pass>
Timing Time(Pass pass) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorSeconds();
    pass();
    return {SecondsSince(wallStart), ProcessorSeconds() - cpuStart};
}

// The fastest of some passes, by each clock; prepare runs untimed before each pass.
template <typename Pass, typename Prepare>
Timing Best(int passes, Pass pass, Prepare prepare) {
    Timing best{1e300, 1e300};
    for (int i = 0; i < passes; ++i) {
        prepare();
        const Timing timing = Time(pass);
        best.wall = std::min(best.wall, timing.wall);
        best.cpu = std::min(best.cpu, timing.cpu);
    }
    return best;
}

template <typename Pass>
Timing Best(int passes, Pass pass) {
    return Best(passes, pass, [] {});
}

}  // namespace sorvane::bench
