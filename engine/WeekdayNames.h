#pragma once

namespace sorvane {

// One-letter Korean weekday names by day number, 1 Sunday to 7 Saturday; entry 0 is unused ("").
extern const char* const weekdayNames[8];

// The name of a day number from 1 (Sunday) to 7 (Saturday); "" for any other number, so a date
// the platform could not convert simply shows no weekday.
const char* WeekdayName(int dayNumber);

}  // namespace sorvane
