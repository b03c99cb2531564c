#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

// A local calendar date and time as the user's clock shows it.
struct LocalDateTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 Sunday to 7 Saturday
};

// Seconds since 1970-01-01 UTC.
using PointInTime = int64_t;

// Local time of a point in time (reentrant, so planning can run on a worker thread);
// nothing when the platform cannot convert it.
std::optional<LocalDateTime> ToLocalDateTime(PointInTime time);

// The point in time of a local date and time, daylight saving left to the platform; nothing when
// the fields do not form a time the platform can represent.
std::optional<PointInTime> FromLocalDateTime(int year, int month, int day, int hour, int minute,
                                             int second);

// A local date and time as ISO 8601 writes it without an offset: "2017-06-25T10:30:00".
std::string IsoText(const LocalDateTime& date);
// The local date and time of such a text, its weekday included; nothing for any other text or
// for a time the platform cannot represent.
std::optional<LocalDateTime> FromIsoText(const std::string& text);

}  // namespace sorvane
