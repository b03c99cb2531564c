// The one rule of which dates may date a file, by where the date was read.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/PlausibleDate.h"

namespace sorvane {
namespace {

// One date and time, read under a policy, with whether it is expected to be plausible.
struct Case {
    const char* what;
    DatePolicy policy;
    int64_t year;
    int month, day, hour, minute, second;
    bool plausible;
};

// Each policy is tested at the edges of its years. Camera dates pass from 1997 to 3000 and sidecar
// dates from 1900 to 3000. Name dates pass from 1990 to the year given to NameDates, and date
// folders pass from 1900 with 40000 still accepted. Calendar rules hold for all of them: leap days
// follow the 400-year rule, and hours, minutes and seconds must lie in 0–23, 0–59 and 0–59. A date
// folder accepts 31 February but not day 32 or month 13.
TEST(PlausibleDate, EachPolicyKeepsItsYearsAndEveryDateKeepsTheCalendar) {
    const Case cases[] = {
        {"camera, first year", kCameraClockDates, 1997, 1, 1, 0, 0, 0, true},
        {"camera, year before", kCameraClockDates, 1996, 12, 31, 23, 59, 59, false},
        {"camera, last second", kCameraClockDates, 3000, 12, 31, 23, 59, 59, true},
        {"camera, year after", kCameraClockDates, 3001, 1, 1, 0, 0, 0, false},
        {"sidecar, first year", kSidecarDates, 1900, 1, 1, 0, 0, 0, true},
        {"sidecar, year before", kSidecarDates, 1899, 12, 31, 0, 0, 0, false},
        {"sidecar, year after", kSidecarDates, 3001, 1, 1, 0, 0, 0, false},
        {"name, first year", NameDates(2026), 1990, 1, 1, 0, 0, 0, true},
        {"name, year before", NameDates(2026), 1989, 12, 31, 0, 0, 0, false},
        {"name, latest year", NameDates(2026), 2026, 12, 31, 0, 0, 0, true},
        {"name, after the latest", NameDates(2026), 2027, 1, 1, 0, 0, 0, false},
        {"folder, first year", kDateFolderDates, 1900, 1, 1, 0, 0, 0, true},
        {"folder, year before", kDateFolderDates, 1899, 12, 31, 0, 0, 0, false},
        {"folder, far ahead", kDateFolderDates, 40000, 1, 1, 0, 0, 0, true},
        {"leap day", kCameraClockDates, 2016, 2, 29, 12, 0, 0, true},
        {"leap day of a century divisible by 400", kSidecarDates, 2000, 2, 29, 0, 0, 0, true},
        {"no leap day", kCameraClockDates, 2017, 2, 29, 12, 0, 0, false},
        {"no leap day in a century", kSidecarDates, 1900, 2, 29, 0, 0, 0, false},
        {"31 April", kSidecarDates, 2017, 4, 31, 0, 0, 0, false},
        {"a folder for 31 February", kDateFolderDates, 2017, 2, 31, 0, 0, 0, true},
        {"a folder for day 32", kDateFolderDates, 2017, 1, 32, 0, 0, 0, false},
        {"a folder for month 13", kDateFolderDates, 2017, 13, 1, 0, 0, 0, false},
        {"day 0", kSidecarDates, 2017, 6, 0, 0, 0, 0, false},
        {"month 0", kSidecarDates, 2017, 0, 1, 0, 0, 0, false},
        {"month 13", kCameraClockDates, 2017, 13, 1, 0, 0, 0, false},
        {"hour 24", kCameraClockDates, 2017, 6, 25, 24, 0, 0, false},
        {"minute 60", kSidecarDates, 2017, 6, 25, 10, 60, 0, false},
        {"second 60", NameDates(2026), 2017, 6, 25, 10, 30, 60, false},
        {"a negative hour", kSidecarDates, 2017, 6, 25, -1, 0, 0, false},
        {"a negative minute", kSidecarDates, 2017, 6, 25, 0, -1, 0, false},
        {"a negative second", kSidecarDates, 2017, 6, 25, 0, 0, -1, false},
    };
    // Each failure is printed with its case's description, so the broken rule is named.
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlausibleDate(c.policy, c.year, c.month, c.day, c.hour, c.minute, c.second),
                  c.plausible)
            << c.what;
    }
}

}  // namespace
}  // namespace sorvane
