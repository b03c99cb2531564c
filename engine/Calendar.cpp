/*
 * Converts between proleptic Gregorian dates and day counts from 1970-01-01 using whole-number
 * arithmetic over 400-year eras of 146097 days. Each era's years start in March, so the leap day
 * is the last day of its computing year. DaysSince1970 and DateOfDaysSince1970 undo each other for
 * valid dates.
 */
#include "engine/Calendar.h"

namespace sorvane {
namespace {

constexpr int64_t kDaysPerEra = 146097;          // 400 years
constexpr int64_t kDaysFrom0000To1970 = 719468;  // counted from 0000-03-01

int64_t FloorDivide(int64_t value, int64_t divisor) {
    // Rounds toward negative infinity for a positive divisor: FloorDivide(-1, 400) is (-1 - 399) /
    // 400 = -1, so year -1 falls in era -1 rather than era 0.
    return (value >= 0 ? value : value - divisor + 1) / divisor;
}

}  // namespace

// The computing year starts in March, so that February, with its leap day, comes last.
int64_t DaysSince1970(int64_t year, int month, int day) {
    // January and February count as months 11 and 12 of the previous computing year, so 2000-02-29
    // is computed in year 1999.
    year -= month <= 2;
    const int64_t era = FloorDivide(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Months from March take alternating 31- and 30-day steps: March starts at 0, April at (153 +
    // 2) / 5 = 31, and February at (153 * 11 + 2) / 5 = 337.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * kDaysPerEra + dayOfEra - kDaysFrom0000To1970;
}

CalendarDate DateOfDaysSince1970(int64_t days) {
    days += kDaysFrom0000To1970;
    const int64_t era = FloorDivide(days, kDaysPerEra);
    const int64_t dayOfEra = days - era * kDaysPerEra;
    // Takes out one leap day every 1460 days, puts one back every 36524 days, and corrects for the
    // era's last day at 146096, which keeps yearOfEra within 0 to 399.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // Adds back the year taken off for January and February.
    date.year = yearOfEra + era * 400 + (date.month <= 2);
    return date;
}

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int64_t year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace sorvane
