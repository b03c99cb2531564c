#pragma once

namespace sorvane {

// One-letter Korean weekday names by day number, 1 Sunday to 7 Saturday; entry 0 is unused ("").
extern const char* const weekdayNames[8];

// The name of a day number from 1 (Sunday) to 7 (Saturday); "" for any other number, so a date
// the platform could not convert simply shows no weekday.
const char* WeekdayName(int dayNumber);

// The day number, 1 Sunday to 7 Saturday, of a date of the Gregorian calendar. A day past the
// end of its month counts on into the next month (31 February is 3 March), as the local-time
// conversion normalises it; calendar arithmetic gives that day without the conversion's cost
// (mktime looks at the time zone file on every call).
int WeekdayNumber(int year, int month, int day);

}  // namespace sorvane
