#pragma once

#include <cstdint>

namespace sorvane {

// Arithmetic on dates of the proleptic Gregorian calendar, without the local-time conversion's
// cost (mktime looks at the time zone file on every call) or its range.

// Days from 1970-01-01 to a date, for any year. Linear in the day, so a day past the end of its
// month counts on into the next month (31 February is 3 March).
int64_t DaysSince1970(int64_t year, int month, int day);

struct CalendarDate {
    int64_t year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's length
};

// The date so many days after 1970-01-01 (before it, for a negative count).
CalendarDate DateOfDaysSince1970(int64_t days);

bool IsLeapYear(int64_t year);
// The number of days of a month (1 to 12) of a year; 0 for another month number.
int DaysInMonth(int64_t year, int month);

}  // namespace sorvane
