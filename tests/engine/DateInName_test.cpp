#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/DateInName.h"

namespace sorvane {
namespace {

constexpr int kLatestYear = 2025;

// "YYYY-MM-DD hh:mm:ss" of what a stem gives, or "none".
std::string DateOf(const std::string& stem) {
    std::optional<LocalDateTime> date = DateInName(stem, kLatestYear);
    if (!date) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date->year, date->month,
                  date->day, date->hour, date->minute, date->second);
    return text;
}

TEST(DateInName, EachNameShapeGivesItsDate) {
    struct Case {
        const char* stem;
        const char* date;
    } cases[] = {
        {"IMG_20230412_153012", "2023-04-12 15:30:12"},
        {"VID_20230412_153012", "2023-04-12 15:30:12"},
        {"PXL_20230412_153012345", "2023-04-12 15:30:12"},
        {"Screenshot_20230412-153012", "2023-04-12 15:30:12"},
        {"20230412_153012", "2023-04-12 15:30:12"},
        {"2023-04-12 15.30.12", "2023-04-12 15:30:12"},
        {"2023-04-12-15-30-12", "2023-04-12 15:30:12"},
        {"IMG-20230412-WA0001", "2023-04-12 00:00:00"},
        {"WhatsApp Image 2023-04-12 at 15.30.12", "2023-04-12 15:30:12"},
        // What follows the date may be anything but a digit.
        {"IMG_20230412_153012_HDR", "2023-04-12 15:30:12"},
        {"IMG_20230412_153012(1)", "2023-04-12 15:30:12"},
        {"PXL_20230412_153012345.NIGHT", "2023-04-12 15:30:12"},
        {"Screenshot_20230412-153012_Chrome", "2023-04-12 15:30:12"},
        {"WhatsApp Image 2023-04-12 at 15.30.12 (1)", "2023-04-12 15:30:12"},
        {"IMG_20230412_153012.JPG", "2023-04-12 15:30:12"},  // a sidecar's stem
        // Letters in any case.
        {"img_20230412_153012", "2023-04-12 15:30:12"},
        {"SCREENSHOT_20230412-153012", "2023-04-12 15:30:12"},
        {"IMG-20230412-wa0001", "2023-04-12 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOf(c.stem), c.date) << c.stem;
}

TEST(DateInName, OnlyACompleteDateInItsShapeCounts) {
    for (const char* stem : {
             "IMG_1234",
             "DSC_20230412_153012",        // a prefix no device writes
             "x IMG_20230412_153012",      // not at the start
             "IMG_20230412",               // no time
             "IMG_20230412_1530",          // time cut short
             "IMG_20230412_1530123",       // a digit too many
             "PXL_20230412_153012",        // the milliseconds missing
             "PXL_20230412_1530123456",    // one digit too many
             "20230412-153012",            // separator of another shape
             "2023-04-12 15:30:12",        // colons where dots belong
             "2023-4-12 15.30.12",         // digits missing
             "IMG-20230412-WA01",          // the picture's number cut short
             "WhatsApp Image 2023-04-12",  // no time
             "IMG_2023O412_153012",        // a letter among the digits
             "",
         })
        EXPECT_EQ(DateOf(stem), "none") << "'" << stem << "'";
}

TEST(DateInName, OnlyPlausibleDatesCount) {
    struct Case {
        const char* stem;
        const char* date;
    } cases[] = {
        {"20240229_120000", "2024-02-29 12:00:00"},  // a leap year
        {"20000229_120000", "2000-02-29 12:00:00"},  // divisible by 400
        {"19900101_000000", "1990-01-01 00:00:00"},
        {"20251231_235959", "2025-12-31 23:59:59"},  // the latest year
        {"20230229_120000", "none"},                 // not a leap year
        {"19000229_120000", "none"},                 // divisible by 100
        {"20230431_120000", "none"},                 // April has 30 days
        {"20230631_120000", "none"},
        {"20231131_120000", "none"},
        {"20230132_120000", "none"},
        {"20231301_120000", "none"},
        {"20230001_120000", "none"},
        {"20230100_120000", "none"},
        {"19891231_235959", "none"},  // before 1990
        {"20260101_000000", "none"},  // after the latest year
        {"20230412_240000", "none"},
        {"20230412_236000", "none"},
        {"20230412_235960", "none"},
        {"IMG-20230230-WA0001", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOf(c.stem), c.date) << c.stem;
}

TEST(DateInName, WeekdayIsThatOfTheDate) {
    // 2023-04-12 was a Wednesday (4), 2024-02-29 a Thursday (5).
    EXPECT_EQ(DateInName("IMG_20230412_153012", kLatestYear)->weekday, 4);
    EXPECT_EQ(DateInName("20240229_120000", kLatestYear)->weekday, 5);
}

TEST(DateInName, ThisMachinesNextYearIsTheLatest) {
    const std::optional<LocalDateTime> now = ToLocalDateTime(std::time(nullptr));
    ASSERT_TRUE(now);
    const std::string nextYear = std::to_string(now->year + 1) + "0101_000000";
    const std::string yearAfter = std::to_string(now->year + 2) + "0101_000000";
    EXPECT_TRUE(DateInName(nextYear).has_value());
    EXPECT_FALSE(DateInName(yearAfter).has_value());
}

}  // namespace
}  // namespace sorvane
