#pragma once

#include <cstdint>
#include <string>

#include "engine/ShootingTime.h"

namespace sorvane {

class ExifReader;

// The correction for a camera whose clock was set wrong: the capture times read from its files
// move by a number of minutes, forward or back, before they date or name a file. With a model
// text it concerns only the files whose camera model (the {model} value) is that text; without
// one, every file with a capture time.
class ClockShift {
public:
    ClockShift() = default;
    // Blanks around the model text are not part of it: no model value begins or ends with one.
    ClockShift(int32_t minutes, const std::string& model);

    // Whether the shift moves the capture time of this file.
    bool Concerns(const ExifReader& reader) const;
    // The time moved by the shift's minutes on the calendar; a day past the end of its month
    // counts on into the next one. The result may be implausible (a year out of range).
    ShootingTime Shifted(const ShootingTime& time) const;

private:
    int64_t minutes_ = 0;
    std::string model_;
};

}  // namespace sorvane
