/*
 * Decides which files a clock correction applies to, and moves a capture time by the correction's
 * minutes. The time goes through a second count from 1970, so month ends, leap days and year
 * changes follow the calendar.
 */
#include "engine/ClockShift.h"

#include "engine/Calendar.h"
#include "engine/KeywordExpander.h"
#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

}  // namespace

ClockShift::ClockShift(int32_t minutes, const std::string& model)
    : minutes_(minutes), model_(TrimmedValue(model)) {}

bool ClockShift::Concerns(const ExifReader& reader) const {
    // A zero shift concerns no file, even one whose model matches.
    if (minutes_ == 0) return false;
    return model_.empty() || TrimmedValue(reader.ModelWord(0)) == model_;
}

ShootingTime ClockShift::Shifted(const ShootingTime& time) const {
    // minutes_ is 64-bit, so minutes_ * 60 cannot overflow a 32-bit int.
    const int64_t seconds = DaysSince1970(time.year, time.month, time.day) * kSecondsPerDay +
                            time.hour * 3600 + time.minute * 60 + time.second + minutes_ * 60;
    const int64_t days =
        seconds >= 0 ? seconds / kSecondsPerDay : (seconds - kSecondsPerDay + 1) / kSecondsPerDay;
    const int64_t secondOfDay = seconds - days * kSecondsPerDay;
    const CalendarDate date = DateOfDaysSince1970(days);
    ShootingTime shifted;
    shifted.year =
        static_cast<int>(date.year);  // a 32-bit shift moves a date by 4,100 years at most
    shifted.month = date.month;
    shifted.day = date.day;
    shifted.hour = static_cast<int>(secondOfDay / 3600);
    shifted.minute = static_cast<int>(secondOfDay / 60 % 60);
    shifted.second = static_cast<int>(secondOfDay % 60);
    return shifted;
}

}  // namespace sorvane
