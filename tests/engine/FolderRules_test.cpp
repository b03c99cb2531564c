#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "engine/ArrangeJob.h"
#include "engine/FolderRules.h"
#include "engine/Messages.h"
#include "engine/WeekdayNames.h"
#include "platform/LocalTime.h"
#include "settings/SettingNames.h"

namespace sorvane {
namespace {

constexpr const char* kOut = "/data/Out";

// The folder of a rule by its stored number.
std::string FolderOf(uint32_t rule, NameOptions options, int year, int month, int day) {
    std::optional<std::string> folder =
        ArrangeJob(kOut, FolderRuleOf(rule), options).FolderFor(year, month, day);
    return folder.value_or("<none>");
}

struct RuleCase {
    uint32_t rule;
    const char* withoutWeekday;  // below the output folder, 25 June 2017 (a Sunday)
    const char* withWeekday;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << "rule " << c.rule; }

class FolderRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FolderRuleTable, FormatsTheDateBelowTheOutputFolder) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(FolderOf(c.rule, {}, 2017, 6, 25), std::string(kOut) + c.withoutWeekday);
    EXPECT_EQ(FolderOf(c.rule, NameOption::AddWeekday, 2017, 6, 25),
              std::string(kOut) + c.withWeekday);
}

INSTANTIATE_TEST_SUITE_P(
    AllRules, FolderRuleTable,
    ::testing::Values(RuleCase{0, "/2017-06-25", "/2017-06-25(일)"},
                      RuleCase{1, "/2017.06.25", "/2017.06.25(일)"},
                      RuleCase{2, "/20170625", "/20170625(일)"},
                      RuleCase{3, "/2017년06월25일", "/2017년06월25일(일)"},
                      RuleCase{4, "/2017년 06월 25일", "/2017년 06월 25일(일)"},
                      RuleCase{5, "/2017/06/25", "/2017/06/25(일)"},
                      RuleCase{6, "/2017년/06월/25일", "/2017년/06월/25일(일)"},
                      RuleCase{7, "/2017/06-25", "/2017/06-25(일)"},
                      RuleCase{8, "/2017/06.25", "/2017/06.25(일)"},
                      RuleCase{9, "/2017/0625", "/2017/0625(일)"},
                      RuleCase{10, "/2017년/06월25일", "/2017년/06월25일(일)"},
                      RuleCase{11, "/2017년/06월 25일", "/2017년/06월 25일(일)"},
                      RuleCase{12, "/2017-06/25", "/2017-06/25(일)"},
                      RuleCase{13, "/2017.06/25", "/2017.06/25(일)"},
                      RuleCase{14, "/201706/25", "/201706/25(일)"},
                      RuleCase{15, "/2017년06월/25일", "/2017년06월/25일(일)"},
                      RuleCase{16, "/2017년 06월/25일", "/2017년 06월/25일(일)"},
                      // The month rules carry no weekday even when the option is on.
                      RuleCase{17, "/2017/06", "/2017/06"},
                      RuleCase{18, "/2017년/06월", "/2017년/06월"}, RuleCase{19, "", ""},
                      // Never stored by the program; must not lead outside the output folder.
                      RuleCase{20, "", ""}, RuleCase{4000000000u, "", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        return "Rule" + std::to_string(info.param.rule);
    });

TEST(FolderFor, WeekdayComesFromTheDate) {
    const NameOption weekday = NameOption::AddWeekday;
    EXPECT_EQ(FolderOf(0, weekday, 2017, 1, 1), "/data/Out/2017-01-01(일)");   // a Sunday
    EXPECT_EQ(FolderOf(0, weekday, 2017, 6, 24), "/data/Out/2017-06-24(토)");  // a Saturday
    EXPECT_EQ(FolderOf(0, weekday, 2016, 2, 29), "/data/Out/2016-02-29(월)");
    EXPECT_EQ(FolderOf(5, weekday, 1900, 1, 1), "/data/Out/1900/01/01(월)");
    // Day 31 of February is printed as given; its weekday is that of 3 March 2017, a Friday.
    EXPECT_EQ(FolderOf(0, weekday, 2017, 2, 31), "/data/Out/2017-02-31(금)");
}

// Sets the time zone for the object's life.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// The weekday is calendar arithmetic; it must agree with the local-time conversion's
// normalisation of every date. Compared in UTC, whose calendar skips no day (where a zone
// skipped one, such as Samoa's 30 December 2011, that day keeps its own weekday).
TEST(FolderFor, WeekdayAgreesWithTheCalendarConversionForEveryDay) {
    ScopedTimeZone utc("UTC0");
    ArrangeJob job("", FolderRule::DayDashed, NameOption::AddWeekday);
    int mismatches = 0;
    for (int year = 1900; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {  // days past the month's end included
                std::optional<PointInTime> midnight = FromLocalDateTime(year, month, day, 0, 0, 0);
                ASSERT_TRUE(midnight.has_value());
                std::string expected =
                    std::string("(") + WeekdayName(ToLocalDateTime(*midnight)->weekday) + ")";
                std::string folder = job.FolderFor(year, month, day).value_or("");
                if (folder.size() < expected.size() ||
                    folder.compare(folder.size() - expected.size(), expected.size(), expected) !=
                        0) {
                    if (++mismatches <= 5) ADD_FAILURE() << folder << " should end in " << expected;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Far beyond what the calendar conversion is asked for, the weekday still comes.
    EXPECT_EQ(FolderOf(0, NameOption::AddWeekday, 40000, 1, 1), "/data/Out/40000-01-01(토)");
}

TEST(FolderFor, RefusesDatesOutsideItsRange) {
    for (auto [year, month, day] : {std::tuple{1899, 12, 31},
                                    {2017, 0, 1},
                                    {2017, 13, 1},
                                    {2017, 6, 0},
                                    {2017, 6, 32},
                                    {-5, 1, 1}}) {
        EXPECT_FALSE(
            ArrangeJob(kOut, FolderRule::DayDashed, {}).FolderFor(year, month, day).has_value())
            << year << "-" << month << "-" << day;
    }
}

// The example of each dated rule is the folder it makes for 2017-06-25, with the "/" that
// separates folders on this platform.
TEST(FolderRuleTexts, ShowTheFoldersTheirRulesMake) {
    for (uint32_t rule = 0; rule < FolderRuleNumber(FolderRule::WithoutDateFolders); ++rule) {
        const std::string text = messages::kFolderRuleTexts[rule];
        const size_t from = text.find("( ex, ");
        ASSERT_NE(from, std::string::npos) << text;
        const std::string example = text.substr(from + 6, text.size() - from - 6 - 2);
        EXPECT_EQ("/" + example, RuleFolder(FolderRuleOf(rule), "", 2017, 6, 25, "")) << text;
    }
    EXPECT_STREQ(messages::kFolderRuleTexts[9], "YYYY/MMDD ( ex, 2017/0625 )");
    EXPECT_STREQ(messages::kFolderRuleTexts[19],
                 "날짜로 폴더 구분하지 않고 모든 파일을 출력 디렉토리로 복사/이동");
}

}  // namespace
}  // namespace sorvane
