#include "engine/ShootingTime.h"

#include <string_view>

#include "engine/PlausibleDate.h"

namespace sorvane {
namespace {

// The shape of the text, 9 standing for a digit. Checked place by place rather than by a
// regular expression: it runs for every photo of a job.
constexpr std::string_view kShape = "9999:99:99 99:99:99";

int NumberAt(const std::string& text, size_t position, size_t digits) {
    int number = 0;
    for (size_t i = position; i < position + digits; ++i) number = number * 10 + (text[i] - '0');
    return number;
}

}  // namespace

bool IsPlausibleCameraTime(const ShootingTime& time) {
    return IsPlausibleDate(kCameraClockDates, time.year, time.month, time.day, time.hour,
                           time.minute, time.second);
}

std::optional<ShootingTime> ParseShootingTime(const std::string& text) {
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i) {
        bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == '9' ? !isDigit : text[i] != kShape[i]) return std::nullopt;
    }
    return ShootingTime{NumberAt(text, 0, 4),  NumberAt(text, 5, 2),  NumberAt(text, 8, 2),
                        NumberAt(text, 11, 2), NumberAt(text, 14, 2), NumberAt(text, 17, 2)};
}

}  // namespace sorvane
