#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "engine/DateInName.h"

namespace sorvane {
namespace {

constexpr int kLatestYear = 2025;

// "YYYY-MM-DD hh:mm:ss" of what a stem gives, or "none".
std::string DateOf(const std::string& stem, const DatesInNames& dates = DatesInNames()) {
    std::optional<LocalDateTime> date = dates.DateOf(stem, kLatestYear);
    if (!date) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date->year, date->month,
                  date->day, date->hour, date->minute, date->second);
    return text;
}

struct Case {
    const char* stem;
    const char* date;
};

TEST(DateInName, EachNameShapeGivesItsDate) {
    const Case cases[] = {
        {"IMG_20230412_153012", "2023-04-12 15:30:12"},
        {"VID_20230412_153012", "2023-04-12 15:30:12"},
        {"PXL_20230412_153012345", "2023-04-12 15:30:12"},
        {"Screenshot_20230412-153012", "2023-04-12 15:30:12"},
        {"KakaoTalk_20230412_153012345", "2023-04-12 15:30:12"},
        {"KakaoTalk_Photo_2023-04-12-15-30-12", "2023-04-12 15:30:12"},
        {"KakaoTalk_Video_2023-04-12-15-30-12", "2023-04-12 15:30:12"},
        {"photo_2023-04-12_15-30-12", "2023-04-12 15:30:12"},
        {"video_2023-04-12_15-30-12", "2023-04-12 15:30:12"},
        {"signal-2023-04-12-153012", "2023-04-12 15:30:12"},
        {"signal-2023-04-12-15-30-12-123", "2023-04-12 15:30:12"},
        {"IMG-20230412-WA0001", "2023-04-12 00:00:00"},
        {"WhatsApp Image 2023-04-12 at 15.30.12", "2023-04-12 15:30:12"},
        {"스크린샷 2023-04-12 오후 3.30.12", "2023-04-12 15:30:12"},
        {"스크린샷 2023-04-12 오전 9.05.00", "2023-04-12 09:05:00"},
        {"스크린샷 2023-04-12 오전 12.05.00", "2023-04-12 00:05:00"},  // midnight
        {"스크린샷 2023-04-12 오후 12.05.00", "2023-04-12 12:05:00"},  // noon
        {"스크린샷 2023-04-12 15.30.12", "2023-04-12 15:30:12"},
        {"스크린샷 2023-04-12 153012", "2023-04-12 15:30:12"},
        {"Screenshot 2023-04-12 at 15.30.12", "2023-04-12 15:30:12"},
        {"Screenshot 2023-04-12 at 3.30.12 PM", "2023-04-12 15:30:12"},
        {"Screenshot 2023-04-12 at 10.30.12 PM", "2023-04-12 22:30:12"},
        {"Screen Shot 2023-04-12 at 3.30.12 AM", "2023-04-12 03:30:12"},
        {"Screenshot 2023-04-12 153012", "2023-04-12 15:30:12"},
        {"20230412_153012", "2023-04-12 15:30:12"},
        {"2023-04-12 15.30.12", "2023-04-12 15:30:12"},
        {"2023-04-12-15-30-12", "2023-04-12 15:30:12"},
        // A date and time after "_" or "-" anywhere in the stem, last of all.
        {"date_20170101_010101", "2017-01-01 01:01:01"},
        {"DSC_20230412_153012", "2023-04-12 15:30:12"},
        {"scan-20170101-010101", "2017-01-01 01:01:01"},
        {"export_20170101010101", "2017-01-01 01:01:01"},
        {"x IMG_20230412_153012", "2023-04-12 15:30:12"},
        {"a_20230412_153012_b_20240101_000000", "2023-04-12 15:30:12"},  // the first
        // Counters and apps after the phone's names: anything but a digit.
        {"IMG_20230412_153012_HDR", "2023-04-12 15:30:12"},
        {"IMG_20230412_153012(1)", "2023-04-12 15:30:12"},
        {"IMG_20230412_153012_001", "2023-04-12 15:30:12"},
        {"PXL_20230412_153012345.NIGHT", "2023-04-12 15:30:12"},
        {"Screenshot_20230412-153012_KakaoTalk", "2023-04-12 15:30:12"},
        {"KakaoTalk_20230412_153012345 (1)", "2023-04-12 15:30:12"},
        {"KakaoTalk_Photo_2023-04-12-15-30-12-001", "2023-04-12 15:30:12"},
        {"photo_2023-04-12_15-30-12 (2)", "2023-04-12 15:30:12"},
        {"WhatsApp Image 2023-04-12 at 15.30.12 (1)", "2023-04-12 15:30:12"},
        {"스크린샷 2023-04-12 오후 3.30.12 (2)", "2023-04-12 15:30:12"},
        {"IMG_20230412_153012.JPG", "2023-04-12 15:30:12"},  // a sidecar's stem
        // Letters in any case.
        {"img_20230412_153012", "2023-04-12 15:30:12"},
        {"SCREENSHOT_20230412-153012", "2023-04-12 15:30:12"},
        {"kakaotalk_photo_2023-04-12-15-30-12", "2023-04-12 15:30:12"},
        {"IMG-20230412-wa0001", "2023-04-12 00:00:00"},
        {"Screenshot 2023-04-12 at 3.30.12 pm", "2023-04-12 15:30:12"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOf(c.stem), c.date) << c.stem;
}

TEST(DateInName, OnlyACompleteDateInItsShapeCounts) {
    for (const char* stem : {
             "IMG_1234",
             "IMG_20230412",                       // no time
             "IMG_20230412_1530",                  // time cut short
             "IMG_20230412_1530123",               // a digit too many
             "PXL_20230412_1530123456",            // one digit too many
             "KakaoTalk_20230412_15301234",        // a millisecond digit missing
             "20230412-153012",                    // separator of another shape
             "2023-04-12 15:30:12",                // colons where dots belong
             "2023-4-12 15.30.12",                 // digits missing
             "IMG-20230412-WA01",                  // the picture's number cut short
             "WhatsApp Image 2023-04-12",          // no time
             "IMG_2023O412_153012",                // a letter among the digits
             "signal-2023-04-12-1530",             // time cut short
             "스크린샷 2023-04-12 3.30.12",        // a 12-hour time without its half of the day
             "스크린샷 2023-04-12 오후 13.30.12",  // no hour 13 on a 12-hour clock
             "Screenshot 2023-04-12 at 123.30.12 PM",
             "x_120230412_153012",  // the date inside a longer number
             "IMG20230412153012",   // no "_" or "-" before the date
             "",
         })
        EXPECT_EQ(DateOf(stem), "none") << "'" << stem << "'";
}

TEST(DateInName, OnlyPlausibleDatesCount) {
    const Case cases[] = {
        {"20240229_120000", "2024-02-29 12:00:00"},  // a leap year
        {"20000229_120000", "2000-02-29 12:00:00"},  // divisible by 400
        {"19900101_000000", "1990-01-01 00:00:00"},
        {"20251231_235959", "2025-12-31 23:59:59"},  // the latest year
        {"20230229_120000", "none"},                 // not a leap year
        {"19000229_120000", "none"},                 // divisible by 100
        {"20230431_120000", "none"},                 // April has 30 days
        {"KakaoTalk_Photo_2023-02-30-15-30-12", "none"},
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
        // The first shape that fits decides: an impossible date is no date, even where a later
        // shape would read another.
        {"IMG_20231301_101010_20230101_101010", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOf(c.stem), c.date) << c.stem;
}

// Every example of the names table reads as the table's own shape, so the README's examples hold.
TEST(DateInName, EveryExampleOfTheTableHasADate) {
    for (const NameShapeRow& row : NameShapeTable()) {
        SCOPED_TRACE(row.shape);
        const std::optional<NameDateShape> shape = NameDateShape::Compile(row.shape);
        ASSERT_TRUE(shape);
        EXPECT_TRUE(shape->Read(row.example));
        EXPECT_NE(DateOf(std::string(row.example)), "none");
    }
}

TEST(DateInName, TheUsersShapeComesFirst) {
    const DatesInNames dates("*_YYYYMMDD-hhmmss*");
    EXPECT_EQ(DateOf("holiday_20190704-101500_edit", dates), "2019-07-04 10:15:00");
    // Before the built-in shapes: IMG_20230412_153012 would read 2023-04-12 without it.
    EXPECT_EQ(DateOf("IMG_20230412_153012", DatesInNames("IMG_YYYYDDMM_hhmmss")),
              "2023-12-04 15:30:12");
    // Names the user's shape does not fit still go through the table.
    EXPECT_EQ(DateOf("IMG_20230412_153012", dates), "2023-04-12 15:30:12");
    const Case cases[] = {
        {"스캔 YYYY년 M월 D일", "스캔 2001년 3월 9일"},  // one or two digits
        {"DSC#### YYYY.MM.DD", "DSC0042 2001.03.09"},    // digits ignored
        {"*(YYYYMMDD)*", "가족사진 (20010309) 복사본"},
        {"Screenshot*YYYYMMDD", "Screenshot from 20010309"},  // "sh" stays letters
    };
    for (const Case& c : cases) {
        const std::string read = DateOf(c.date, DatesInNames(c.stem));
        EXPECT_EQ(read.substr(0, 10), "2001-03-09") << c.stem;
    }
}

TEST(DateInName, AShapeWithoutAFullDateIsRefused) {
    for (const char* shape : {"IMG_hhmmss", "*_YYYYMM_*", "*_MMDD_*", "YYY-MM-DD", "YYYYMMDD_YYYY",
                              "IMGYYYYMMDD", "MMDDhhmmss"}) {
        EXPECT_FALSE(NameDateShape::Compile(shape)) << shape;
        EXPECT_NE(NameDatePatternProblem(shape), "") << shape;
        // A job given such a shape goes by the table alone.
        EXPECT_EQ(DateOf("IMG_20230412_153012", DatesInNames(shape)), "2023-04-12 15:30:12");
    }
    EXPECT_EQ(NameDatePatternProblem(""), "");
    EXPECT_EQ(NameDatePatternProblem("*_YYYYMMDD-hhmmss*"), "");
    EXPECT_NE(NameDatePatternProblem("IMG_hhmmss").find("IMG_hhmmss"), std::string::npos);
}

// A shape of many texts of any length cannot make reading a long name take long.
TEST(DateInName, ManyTextsOfAnyLengthStayQuick) {
    const std::string shape = "*a*a*a*a*a*a*a*a*a*a*a*a*YYYYMMDD*b";
    const std::string stem(250, 'a');
    EXPECT_EQ(DateOf(stem, DatesInNames(shape)), "none");
}

TEST(DateInName, WeekdayIsThatOfTheDate) {
    // 2023-04-12 was a Wednesday (4), 2024-02-29 a Thursday (5).
    EXPECT_EQ(DatesInNames().DateOf("IMG_20230412_153012", kLatestYear)->weekday, 4);
    EXPECT_EQ(DatesInNames().DateOf("20240229_120000", kLatestYear)->weekday, 5);
}

TEST(DateInName, ThisMachinesNextYearIsTheLatest) {
    const std::optional<LocalDateTime> now = ToLocalDateTime(std::time(nullptr));
    ASSERT_TRUE(now);
    const std::string nextYear = std::to_string(now->year + 1) + "0101_000000";
    const std::string yearAfter = std::to_string(now->year + 2) + "0101_000000";
    EXPECT_TRUE(DatesInNames().DateOf(nextYear).has_value());
    EXPECT_FALSE(DatesInNames().DateOf(yearAfter).has_value());
}

}  // namespace
}  // namespace sorvane
