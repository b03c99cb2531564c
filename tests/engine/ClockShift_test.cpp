#include <gtest/gtest.h>

#include <string>

#include "engine/Calendar.h"
#include "engine/ClockShift.h"
#include "engine/Formatted.h"
#include "metadata/ExifReader.h"
#include "tests/support/TestJpeg.h"

namespace sorvane {
namespace {

std::string Text(const ShootingTime& t) {
    return Formatted("%04d:%02d:%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                     t.second);
}

std::string Shifted(const char* time, int32_t minutes) {
    return Text(ClockShift(minutes, "").Shifted(*ParseShootingTime(time)));
}

TEST(ClockShift, MovesTheTimeOnTheCalendar) {
    struct Case {
        const char* time;
        int32_t minutes;
        const char* shifted;
    } cases[] = {
        {"2017:06:25 10:30:00", 90, "2017:06:25 12:00:00"},
        {"2017:06:25 10:30:15", -31, "2017:06:25 09:59:15"},
        {"2017:06:25 23:30:00", 45, "2017:06:26 00:15:00"},   // into the next day
        {"2017:06:30 23:59:59", 1, "2017:07:01 00:00:59"},    // the next month
        {"2017:12:31 23:00:00", 60, "2018:01:01 00:00:00"},   // the next year
        {"2018:01:01 00:10:00", -20, "2017:12:31 23:50:00"},  // back into the last year
        {"2024:02:28 23:00:00", 120, "2024:02:29 01:00:00"},  // a leap day
        {"2023:02:28 23:00:00", 120, "2023:03:01 01:00:00"},  // no leap day
        {"2024:03:01 00:30:00", -60, "2024:02:29 23:30:00"},
        {"2017:06:25 10:30:00", 9 * 60, "2017:06:25 19:30:00"},  // a camera left on UTC
        {"2017:06:25 10:30:00", 366 * 24 * 60, "2018:06:26 10:30:00"},
        {"2017:02:31 12:00:00", 1, "2017:03:03 12:01:00"},  // counts on past the month
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shifted(c.time, c.minutes), c.shifted) << c.time << " by " << c.minutes;
}

TEST(ClockShift, ConcernsEveryCameraOrOnlyTheNamedModel) {
    testing::TestPhoto photo;
    photo.dateTimeOriginal = "2017:06:25 10:30:00";
    photo.model = "  Canon EOS R5 ";
    const std::string tiff = testing::ExifTiffBytes(photo);  // outlives the reader
    ExifReader reader;
    ASSERT_TRUE(reader.ParseTiffBlock(reinterpret_cast<const uint8_t*>(tiff.data()),
                                      static_cast<uint32_t>(tiff.size())));
    struct Case {
        int32_t minutes;
        const char* model;
        bool concerns;
    } cases[] = {
        {60, "", true},
        {60, "Canon EOS R5", true},     // the {model} value, trimmed
        {60, " Canon EOS R5\t", true},  // blanks around the setting are no part of it
        {60, "Canon EOS", false},       // the whole value, not a part
        {60, "canon eos r5", false},    // letter case counts
        {60, "NIKON D850", false},
        {0, "", false},  // no shift at all
        {-60, "Canon EOS R5", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockShift(c.minutes, c.model).Concerns(reader), c.concerns)
            << c.minutes << " '" << c.model << "'";
}

TEST(Calendar, DaysCountBothWaysAndMonthsHaveTheirLengths) {
    for (int64_t days = -1000000; days <= 1000000; days += 17) {
        const CalendarDate date = DateOfDaysSince1970(days);
        ASSERT_GE(date.day, 1);
        ASSERT_LE(date.day, DaysInMonth(date.year, date.month));
        ASSERT_EQ(DaysSince1970(date.year, date.month, date.day), days);
    }
    EXPECT_EQ(DaysSince1970(1970, 1, 1), 0);
    EXPECT_EQ(DaysSince1970(2000, 3, 1), 11017);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

}  // namespace
}  // namespace sorvane
