#include "engine/NamePattern.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace sorvane {
namespace {

struct ReplaceCase {
    const char* pattern;
    std::string text;
    const char* format;
    std::string expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << '/' << c.pattern << "/ on \"" << c.text << "\" by \"" << c.format << '"';
}

class NamePatternReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(NamePatternReplace, WorksOnCharactersWhereItCan) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(NamePattern(c.pattern).Replace(c.text, c.format), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    NamePattern, NamePatternReplace,
    ::testing::Values(
        // ASCII as the standard replace gives it.
        ReplaceCase{"(\\d+)_(\\w+)", "0012_DSC", "$2-$1", "DSC-0012"},
        ReplaceCase{"_", "ab_cd", "[$`|$&|$'|$$]", "ab[ab|_|cd|$]cd"},
        // UTF-8 pattern and text: characters.
        ReplaceCase{"^.", "가나다", "X", "X나다"}, ReplaceCase{".$", "가나다", "X", "가나X"},
        ReplaceCase{"[가-다]", "가나다라", "_", "___라"},
        ReplaceCase{"(.)\\1", "가가나", "<$1>", "<가>나"}, ReplaceCase{"", "가나", "|", "|가|나|"},
        // A pattern with characters beyond ASCII is read as characters on any UTF-8 text:
        // here "?" makes the whole 가 optional, not its last byte.
        ReplaceCase{"a가?", "ab", "X", "Xb"},
        // A range of characters that is no valid range of bytes: a text that is not UTF-8
        // never matches it.
        ReplaceCase{"[a-가]", "b가\xE9", "X", "b가\xE9"}, ReplaceCase{"[a-가]", "b가", "X", "XX"},
        // Not UTF-8: bytes, and the bytes around the match stay.
        ReplaceCase{"^.", "\xE9t\xE9", "X", "Xt\xE9"},
        ReplaceCase{"t", "\xE9t\xE9", "\xFF", "\xE9\xFF\xE9"},
        // A format that is not UTF-8 passes through into a UTF-8 text.
        ReplaceCase{"나", "가나다", "\xB0\xFF", "가\xB0\xFF다"}));

TEST(NamePattern, SearchesCharactersAndIgnoresCaseWhenAsked) {
    const NamePattern backup("backup", NamePattern::LetterCase::Ignored);
    EXPECT_TRUE(backup.Search("/photos/Old_BACKUP_2"));
    EXPECT_FALSE(backup.Search("/photos/2017"));
    EXPECT_FALSE(NamePattern("backup").Search("/photos/BACKUP"));
    const NamePattern oneAfter("백업.$");
    EXPECT_TRUE(oneAfter.Search("/in/백업가"));
    EXPECT_FALSE(oneAfter.Search("/in/백업"));
    // Not UTF-8: matched as bytes, so "." takes one byte.
    EXPECT_TRUE(NamePattern("^caf.$").Search("caf\xE9"));
}

TEST(NamePattern, InvalidPatternsThrowAndValidOnesKeepTheirText) {
    EXPECT_THROW(NamePattern("(["), std::regex_error);
    // Reversed as characters, though a valid range of bytes.
    EXPECT_THROW(NamePattern("[나-가]"), std::regex_error);
    // Not UTF-8 and not valid as bytes either.
    EXPECT_THROW(NamePattern("(\xFF"), std::regex_error);
    EXPECT_EQ(NamePattern("^IMG").Text(), "^IMG");
}

TEST(NamePattern, GivesUpUnderTheLimitsOnCharactersAndBytes) {
    const NamePattern exploding("(a*)*b");
    for (const std::string& text :
         {std::string(40, 'a'), std::string(40, 'a') + "가", std::string(40, 'a') + "\xFF"}) {
        EXPECT_THROW(exploding.Replace(text, "X", {.maxSteps = 100'000}), std::regex_error);
        EXPECT_THROW(exploding.Search(text, {.maxSteps = 100'000}), std::regex_error);
    }
}

}  // namespace
}  // namespace sorvane
