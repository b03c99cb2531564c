/*
 * Names the weekdays by number, 1 Sunday to 7 Saturday, and computes a date's number from its day
 * count since 1970.
 */
#include "engine/WeekdayNames.h"

#include "engine/Calendar.h"

namespace sorvane {

const char* const weekdayNames[8] = {"", "일", "월", "화", "수", "목", "금", "토"};

const char* WeekdayName(int dayNumber) {
    if (dayNumber < 1 || dayNumber > 7) return weekdayNames[0];
    return weekdayNames[dayNumber];
}

int WeekdayNumber(int year, int month, int day) {
    int64_t sinceThursday = DaysSince1970(year, month, day) + 4;  // 1970-01-01 was a Thursday
    // The added 7 keeps earlier dates in range: day −5 gives −1, then 6, Saturday.
    return static_cast<int>((sinceThursday % 7 + 7) % 7) + 1;
}

}  // namespace sorvane
