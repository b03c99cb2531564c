#include "engine/KeywordExpander.h"

#include <regex>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/KeywordList.h"
#include "metadata/ExifReader.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

// Every keyword once, in substitution order, with a separator the clean-up leaves alone.
constexpr const char* kAllKeywords =
    "{date}|{DATE}|{time}|{TIME}|{timedetail}|{TIMEDETAIL}|{year}|{month}|{day}|"
    "{maker}|{maker1}|{maker2}|{model}|{model1}|{model2}|{Fnum}|{FLen}|{ISO}|{weekday}|{ID}";

struct ExpansionCase {
    const char* text;
    int id;
    const char* expected;
};

void PrintTo(const ExpansionCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class SampleExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(SampleExpansion, GivesTheSampleValues) {
    const ExpansionCase& c = GetParam();
    EXPECT_EQ(ExpandPhotoKeywords(c.text, c.id, nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KeywordExpander, SampleExpansion,
    ::testing::Values(
        ExpansionCase{kAllKeywords, 1,
                      "2013-04-30|20130430|1230|12시30분|123012|12시30분12초|2013|04|30|"
                      "NIKON CORPRATION|NIKON|CORPRATION|NIKON D600|NIKON|D600|F2.8|200mm|"
                      "ISO200||0001"},
        ExpansionCase{"{maker2}_{model2}", 1, "CORPRATION_D600"},
        // The empty weekday leaves "()", which goes, and then the leading "_".
        ExpansionCase{"({weekday})_{date}", 1, "2013-04-30"},
        ExpansionCase{"{date}_{ID}", 1, "2013-04-30_0001"},
        // The sample stands for the first file of a folder whatever id is passed.
        ExpansionCase{"{ID}", 12345, "0001"},
        ExpansionCase{"{TIME} {TIMEDETAIL}", 1, "12시30분 12시30분12초"},
        ExpansionCase{"{date}{date}", 1, "2013-04-302013-04-30"},
        // Keywords are case-sensitive; the clean-up still runs on the whole text.
        ExpansionCase{"{Date}__x-", 1, "{Date}_x"}, ExpansionCase{"{ID", 1, "{ID"},
        // No brace at all: returned untouched, doubled underscore and trailing blank included.
        ExpansionCase{"IMG__ ", 1, "IMG__ "}, ExpansionCase{"x----y{ID}", 1, "x-y0001"}));

struct TidyCase {
    const char* text;
    const char* expected;
};

void PrintTo(const TidyCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Tidy : public ::testing::TestWithParam<TidyCase> {};

TEST_P(Tidy, CleansSeparators) { EXPECT_EQ(TidySeparators(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    KeywordExpander, Tidy,
    ::testing::Values(TidyCase{"a()b[]c", "abc"},
                      // One pass each: a bracket pair that only forms after removal stays.
                      TidyCase{"a(())", "a()"}, TidyCase{"a----b____c    d", "a-b_c d"},
                      // Two halving passes bring four down to one, but six only to two.
                      TidyCase{"a------b", "a--b"}, TidyCase{"_-_x_-_", "x"},
                      // Only three separators come off each end.
                      TidyCase{"x- _-", "x-"}, TidyCase{"-_ -x", "-x"}, TidyCase{"- _", ""},
                      TidyCase{"", ""}));

TEST(KeywordExpanderTime, GivesDateAndTimeAndLeavesCameraKeywordsEmpty) {
    const PointInTime time = testing::LocalTime(2013, 4, 30, 9, 5, 7);
    EXPECT_EQ(ExpandTimeKeywords(kAllKeywords, 1, time),
              "2013-04-30|20130430|0905|09시05분|090507|09시05분07초|2013|04|30|"
              "||||||||||0001");
    EXPECT_EQ(ExpandTimeKeywords("{date} {maker}", 1, time), "2013-04-30");
    EXPECT_EQ(ExpandTimeKeywords("{DATE}_{model}_({Fnum})", 1, time), "20130430");
    EXPECT_EQ(ExpandTimeKeywords("[{maker1}]{ID}", 1, time), "0001");
    EXPECT_EQ(ExpandTimeKeywords("{weekday}", 1, time), "");
    EXPECT_EQ(ExpandTimeKeywords("{ID}", 7, time), "0007");
    EXPECT_EQ(ExpandTimeKeywords("{ID}", 12345, time), "12345")
        << "five digits are written in full";
    // "%04d" of -3 is "-003", and its leading "-" is a separator to the clean-up.
    EXPECT_EQ(ExpandTimeKeywords("{ID}", -3, time), "003");
}

TEST(KeywordExpanderTime, UnconvertibleTimeGivesTheZeroDate) {
    const PointInTime never = std::numeric_limits<PointInTime>::max();
    ASSERT_FALSE(ToLocalDateTime(never)) << "this platform converts every time";
    EXPECT_EQ(ExpandTimeKeywords("{date}_{time}", 1, never), "0000-00-00_-1-1");
    // The leading "-" of "-1시" is a separator to the clean-up.
    EXPECT_EQ(ExpandTimeKeywords("{TIMEDETAIL}", 1, never), "1시-1분-1초");
}

TEST(KeywordExpanderSource, DispatchesOnTheSource) {
    constexpr ValueEscaping kNone = ValueEscaping::None;
    EXPECT_EQ(ExpandKeywords("{model2}", 1, KeywordSource::FromPhoto(nullptr), kNone), "D600");
    const PointInTime time = testing::LocalTime(2020, 2, 29);
    EXPECT_EQ(ExpandKeywords("{date}{model2}", 1, KeywordSource::FromTime(time), kNone),
              "2020-02-29");
}

// The picker offers exactly the keywords the expansion knows: each one it lists is replaced,
// for a photo (the sample values), for a photo read from its file, and for a file time.
TEST(KeywordList, EveryListedKeywordIsExpanded) {
    ExifReader emptyPhoto;
    const PointInTime time = testing::LocalTime(2013, 4, 30, 9, 5, 7);
    std::set<std::string> texts;
    for (const KeywordEntry& entry : KeywordList()) {
        const std::string text = std::string("<") + entry.text + ">";
        EXPECT_NE(ExpandPhotoKeywords(text, 1, nullptr), text) << entry.text;
        EXPECT_NE(ExpandPhotoKeywords(text, 1, &emptyPhoto), text) << entry.text;
        EXPECT_NE(ExpandTimeKeywords(text, 1, time), text) << entry.text;
        EXPECT_EQ(entry.text, std::string(KeywordText(entry.keyword)));
        EXPECT_NE(std::string(entry.description), "") << entry.text;
        texts.insert(entry.text);
    }
    EXPECT_EQ(texts.size(), kKeywordCount) << "every keyword once";
    EXPECT_EQ(std::string(KeywordList().front().text), "{ID}");  // the picker's first row
}

class PhotoExpansion : public ::testing::Test {
protected:
    void SetUp() override {
        PhotoInfo& info = reader_.Info();
        std::strcpy(info.make, "NIKON CORPORATION  ");
        std::strcpy(info.model, "NIKON D7000");
        std::strcpy(info.dateTimeOriginal, "2017:06:25 14:05:09");
        info.fNumber = 2.8f;
        info.focalLength = 4.3f;
        info.isoSpeed = 400;
    }

    std::string Expand(const std::string& text, int id = 1) {
        return ExpandPhotoKeywords(text, id, &reader_);
    }

    ExifReader reader_;
};

TEST_F(PhotoExpansion, TakesEveryValueFromTheReader) {
    EXPECT_EQ(Expand(kAllKeywords, 7),
              "2017-06-25|20170625|1405|14시05분|140509|14시05분09초|2017|06|25|"
              "NIKON CORPORATION|NIKON|CORPORATION|NIKON D7000|NIKON|D7000|F2.8| 4.3mm|"
              "ISO400|일|0007");
}

TEST_F(PhotoExpansion, FocalLengthKeepsItsLeadingBlankInsideTheName) {
    EXPECT_EQ(Expand("{FLen}"), "4.3mm");
    EXPECT_EQ(Expand("IMG_{FLen}"), "IMG_ 4.3mm");
}

TEST_F(PhotoExpansion, TrimsMakerAndModelWords) {
    std::strcpy(reader_.Info().make, "\tCanon\r\n");
    std::strcpy(reader_.Info().model, " EOS  R5 ");
    EXPECT_EQ(Expand("{maker}|{maker1}|{maker2}"), "Canon|Canon|Canon");
    // " EOS  R5 " splits into "", "EOS", "", "R5", "": word 1 is empty; the clean-up then
    // shrinks the doubled blank of the whole model.
    EXPECT_EQ(Expand("{model}|{model1}|{model2}"), "EOS R5||EOS");
}

TEST_F(PhotoExpansion, WeekdayFollowsTheShootingDate) {
    std::strcpy(reader_.Info().dateTimeOriginal, "2017:06:24 23:59:59");
    EXPECT_EQ(Expand("{weekday}"), "토");
    // Day 31 of February counts as 3 March 2017, a Friday, as in the folder names.
    std::strcpy(reader_.Info().dateTimeOriginal, "2017:02:31 10:00:00");
    EXPECT_EQ(Expand("{date}({weekday})"), "2017-02-31(금)");
}

// A camera's text goes in as it stands; escaped, only for a rule's replacement string.
TEST_F(PhotoExpansion, ValuesGoInLiterally) {
    const KeywordSource photo = KeywordSource::FromPhoto(&reader_);
    struct Case {
        const char* model;
        const char* literal;
        const char* escaped;
    } cases[] = {
        {"A$$B", "A$$B", "A$$$$B"},
        {"<$&>", "<$&>", "<$$&>"},
        {"$1$`$'", "$1$`$'", "$$1$$`$$'"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        std::strcpy(reader_.Info().model, c.model);
        EXPECT_EQ(Expand("{model}"), c.literal);
        EXPECT_EQ(ExpandKeywords("{model}", 1, photo, ValueEscaping::None), c.literal);
        EXPECT_EQ(ExpandKeywords("{model}", 1, photo, ValueEscaping::ForReplacementFormat),
                  c.escaped);
        // What the user typed is never escaped.
        EXPECT_EQ(ExpandKeywords("$1{model}", 1, photo, ValueEscaping::ForReplacementFormat),
                  std::string("$1") + c.escaped);
    }
}

// A camera's text may hold control characters: in a name each becomes "_" (and the clean-up
// shrinks the runs they leave), so that no name holds an escape sequence, a bell or a line break.
TEST_F(PhotoExpansion, ControlCharactersOfCameraTextsBecomeUnderscores) {
    struct Case {
        const char* make;
        const char* maker;
    } cases[] = {
        {"ctl\x1b[31mRED\x1b]0;T\a\n\tX", "ctl_[31mRED_]0;T_X"},
        {"A\x7f"
         "B\x01\x1f",
         "A_B"},
        {"\tCanon\r\n", "Canon"},  // blanks at either end are trimmed as before
        {"Ni\x0bkon 카메라", "Ni_kon 카메라"},
        {"\x1b", ""},
    };
    for (const Case& c : cases) {
        std::strcpy(reader_.Info().make, c.make);
        EXPECT_EQ(Expand("{maker}"), c.maker) << c.maker;
        EXPECT_EQ(ExpandKeywords("{maker}", 1, KeywordSource::FromPhoto(&reader_),
                                 ValueEscaping::ForReplacementFormat),
                  c.maker);
    }
}

TEST_F(PhotoExpansion, ValuesHoldingLaterKeywordsAreExpandedByThem) {
    std::strcpy(reader_.Info().make, "{ID}{date}");
    // {ID} comes after {maker}, {date} before it.
    EXPECT_EQ(Expand("{maker}", 42), "0042{date}");
}

TEST_F(PhotoExpansion, EmptyReaderLeavesOnlyTheTypedText) {
    ExifReader empty;
    EXPECT_EQ(ExpandPhotoKeywords("{maker}_{Fnum}_x_{ISO}", 1, &empty), "x");
    EXPECT_EQ(ExpandPhotoKeywords("{date}_{time}({weekday})", 1, &empty), "0000-00-00_-1-1");
}

TEST(KeywordExpanderThreads, ConcurrentExpansionsAgree) {
    const std::string expected = ExpandPhotoKeywords(kAllKeywords, 3, nullptr);
    std::vector<std::string> mismatches(4);
    std::vector<std::thread> threads;
    for (std::string& mismatch : mismatches) {
        threads.emplace_back([&mismatch, &expected] {
            for (int round = 0; round < 50 && mismatch.empty(); ++round) {
                const std::string text = ExpandPhotoKeywords(kAllKeywords, 3, nullptr);
                if (text != expected) mismatch = text;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::string& mismatch : mismatches) EXPECT_EQ(mismatch, "");
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// The clean-up as its fourteen regular-expression replacements, to hold the fast one against.
std::string TidyByRegularExpressions(std::string text) {
    const std::pair<const char*, const char*> steps[] = {
        {"\\(\\)", ""}, {"\\[\\]", ""}, {"--", "-"},    {"--", "-"},    {"__", "_"},
        {"__", "_"},    {"  ", " "},    {"  ", " "},    {"[- _]$", ""}, {"[- _]$", ""},
        {"[- _]$", ""}, {"^[- _]", ""}, {"^[- _]", ""}, {"^[- _]", ""},
    };
    static const std::vector<std::regex> compiled = [&] {
        std::vector<std::regex> expressions;
        for (const auto& step : steps) expressions.emplace_back(step.first);
        return expressions;
    }();
    for (size_t i = 0; i < compiled.size(); ++i)
        text = std::regex_replace(text, compiled[i], steps[i].second);
    return text;
}

TEST(KeywordExpanderTidy, GivesWhatTheRegularExpressionStepsGive) {
    const char alphabet[] = {'-', '_', ' ', '(', ')', '[', ']', 'a', '\xea'};
    uint32_t seed = 12345;
    for (int sample = 0; sample < 5000; ++sample) {
        std::string text;
        seed = seed * 1103515245 + 12345;
        int length = static_cast<int>(seed >> 16) % 12;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        ASSERT_EQ(TidySeparators(text), TidyByRegularExpressions(text)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace sorvane
