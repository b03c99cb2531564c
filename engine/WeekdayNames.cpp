#include "engine/WeekdayNames.h"

#include <cstdint>

namespace sorvane {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar, for any year. Linear in
// the day, so a day past the end of its month counts on into the next month.
int64_t DaysSince1970(int64_t year, int month, int day) {
    year -= month <= 2;  // the computing year starts in March, so that February comes last
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

}  // namespace

const char* const weekdayNames[8] = {"", "일", "월", "화", "수", "목", "금", "토"};

const char* WeekdayName(int dayNumber) {
    if (dayNumber < 1 || dayNumber > 7) return weekdayNames[0];
    return weekdayNames[dayNumber];
}

int WeekdayNumber(int year, int month, int day) {
    int64_t sinceThursday = DaysSince1970(year, month, day) + 4;  // 1970-01-01 was a Thursday
    return static_cast<int>((sinceThursday % 7 + 7) % 7) + 1;
}

}  // namespace sorvane
