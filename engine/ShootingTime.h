#pragma once

#include <optional>
#include <string>

namespace sorvane {

// A time a camera wrote (DateTimeOriginal, a video's capture time, DateTimeDigitized), read from
// its text "YYYY:MM:DD hh:mm:ss".
struct ShootingTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Whether a photo may be dated by it (kCameraClockDates).
bool IsPlausibleCameraTime(const ShootingTime& time);

// The six numbers of a text that is exactly "YYYY:MM:DD hh:mm:ss": digits and separators in
// place and nothing before or after, as the pattern
// "([0-9]{4}):([0-9]{2}):([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})" matched as a whole would
// take it. Nothing for any other text.
std::optional<ShootingTime> ParseShootingTime(const std::string& text);

}  // namespace sorvane
