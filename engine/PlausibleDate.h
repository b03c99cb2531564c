#pragma once

#include <cstdint>
#include <limits>

namespace sorvane {

// Which dates read from somewhere may date a file: the years, and whether the day must be one
// its month has. Outside them a date is a clock never set, a damaged value or a number that only
// looks like a date.
struct DatePolicy {
    int64_t earliestYear;
    int64_t latestYear;
    // False: any day from 1 to 31 of any month, printed as given.
    bool dayWithinItsMonth = true;
};

// A camera's or phone's own clock (the capture time, the digitized time, either shifted by the
// camera clock shift): from 1997 to 3000.
inline constexpr DatePolicy kCameraClockDates{1997, 3000};
// A sidecar's time (Google Takeout, XMP): any year from the first a date folder is made for.
inline constexpr DatePolicy kSidecarDates{1900, 3000};
// A date in a file's name, from 1990 to the latest year a caller accepts (for a job, the next
// one).
inline constexpr int64_t kEarliestNameYear = 1990;
constexpr DatePolicy NameDates(int64_t latestYear) { return {kEarliestNameYear, latestYear}; }
// A date folder: any year from 1900 on and any day up to 31, as the dates the other policies let
// through and a file's last-write time all are; only the weekday comes from the calendar.
inline constexpr DatePolicy kDateFolderDates{1900, std::numeric_limits<int64_t>::max(), false};

// Whether year..second is a moment within the policy: a year of its range, a month of the year,
// a day of the month (of 31 days, where the policy does not hold the day to its month) and a
// time of day a clock shows.
bool IsPlausibleDate(DatePolicy policy, int64_t year, int month, int day, int hour = 0,
                     int minute = 0, int second = 0);

}  // namespace sorvane
