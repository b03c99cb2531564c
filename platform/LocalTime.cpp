/*
 * Converts between seconds since the epoch and the local calendar through localtime_r and mktime,
 * and writes and reads ISO text. Parsed text goes through both conversions, which normalises it
 * and adds the weekday.
 */
#include "platform/LocalTime.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace sorvane {

std::optional<LocalDateTime> ToLocalDateTime(PointInTime time) {
    time_t seconds = static_cast<time_t>(time);
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // tm counts years from 1900, months from 0 and weekdays from 0 for Sunday; these are shifted
    // to the calendar year, months 1 to 12 and weekdays 1 to 7.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,    local.tm_hour,
                         local.tm_min,         local.tm_sec,     local.tm_wday + 1};
}

std::optional<PointInTime> FromLocalDateTime(int year, int month, int day, int hour, int minute,
                                             int second) {
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies at that date.
    local.tm_isdst = -1;
    // mktime answers -1 both for failure and for one second before 1970; errno tells them apart.
    errno = 0;
    // mktime normalises fields out of range, so month 13 of 2017 becomes January 2018 rather than
    // a failure.
    time_t result = mktime(&local);
    if (result == static_cast<time_t>(-1) && errno != 0) return std::nullopt;
    return static_cast<PointInTime>(result);
}

std::string IsoText(const LocalDateTime& date) {
    // 32 bytes hold the 19 characters and the terminator, with room for wider numbers.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month,
                  date.day, date.hour, date.minute, date.second);
    return text;
}

std::optional<LocalDateTime> FromIsoText(const std::string& text) {
    int year, month, day, hour, minute, second;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return std::nullopt;
    // Through the platform's clock, which also gives the weekday.
    const std::optional<PointInTime> time =
        FromLocalDateTime(year, month, day, hour, minute, second);
    return time ? ToLocalDateTime(*time) : std::nullopt;
}

}  // namespace sorvane
