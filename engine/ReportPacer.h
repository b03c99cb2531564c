#pragma once

#include <chrono>

namespace sorvane {

// Lets reports through at most once in a while, so that a huge tree does not flood a window or
// a terminal with one report per file. Used from one thread.
class ReportPacer {
public:
    explicit ReportPacer(std::chrono::milliseconds spacing) : spacing_(spacing) {}

    // Whether a report goes out now: always when asked to (the first and the last of a
    // series, which set up and complete what is shown), otherwise once the spacing has passed
    // since the last one that went.
    bool Due(bool always = false);

private:
    std::chrono::milliseconds spacing_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace sorvane
