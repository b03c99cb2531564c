#include "engine/BoundedRegexReplace.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace sorvane {
namespace {

struct ReplaceCase {
    const char* pattern;
    const char* text;
    const char* format;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << '/' << c.pattern << "/ on \"" << c.text << "\" by \"" << c.format << '"';
}

class SameAsStandardReplace : public ::testing::TestWithParam<ReplaceCase> {};

// The metered iterator must not change a single result of the standard algorithm.
TEST_P(SameAsStandardReplace, GivesTheStandardResult) {
    const ReplaceCase& c = GetParam();
    const std::regex pattern(c.pattern);
    EXPECT_EQ(BoundedRegexReplace(c.text, pattern, c.format),
              std::regex_replace(std::string(c.text), pattern, c.format));
}

INSTANTIATE_TEST_SUITE_P(
    BoundedRegexReplace, SameAsStandardReplace,
    ::testing::Values(
        ReplaceCase{"DSC", "DSC_0012", "IMG"}, ReplaceCase{"x*", "abc", "-"},
        ReplaceCase{"", "", "<>"}, ReplaceCase{"^", "DSC", "A"}, ReplaceCase{"$", "DSC", "A"},
        ReplaceCase{"^[- _]", "--_x", ""}, ReplaceCase{"\\b", "ab cd", "|"},
        ReplaceCase{"(\\d+)_(\\w+)", "0012_DSC 7_x", "$2-$1"},
        ReplaceCase{"_", "ab_cd_ef", "[$`|$&|$'|$$]"},
        ReplaceCase{"(a)(b)?", "ab a", "<$1$2$3$12>"}, ReplaceCase{"(a)\\1", "aaaab", "X"},
        ReplaceCase{"a(?=b)", "aab ab", "X"}, ReplaceCase{"a(?!b)", "aab ab", "X"},
        ReplaceCase{"(.*)_(.*)", "a_b_c", "$2.$1"},
        ReplaceCase{".", "\xea\xb0\x80\xeb\x82\x98", "."}, ReplaceCase{"[^a]+?", "abba", "()"}));

// A sealed format means what it meant, and text joined after it (a keyword's digits, a "$")
// stays text: "$1" followed by "0001" is group 1 and then the digits, never group 10.
TEST(WithSealedReferences, KeepsTheMeaningAndLetsNothingJoinAReference) {
    const std::regex pattern("^(S)(x)?$");
    const std::string text = "S";
    const char* formats[] = {"$1", "a$1b", "$1$2", "$0",  "$12",  "$",  "$$", "$&",
                             "$`", "$'",   "$x",   "$$1", "$$$1", "1$", "",   "$9"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        const std::string sealed = WithSealedReferences(format);
        const std::string alone = std::regex_replace(text, pattern, format);
        EXPECT_EQ(std::regex_replace(text, pattern, sealed), alone);
        // What expansion joins on: a value's text, its "$" doubled as for any format.
        for (auto [joined, literal] : {std::pair{"0001", "0001"}, std::pair{"2", "2"},
                                       std::pair{"$$", "$"}, std::pair{"&", "&"}})
            EXPECT_EQ(std::regex_replace(text, pattern, sealed + joined), alone + literal)
                << "joined " << literal;
    }
    EXPECT_EQ(WithSealedReferences("$1{ID}$$x$&$23$"), "$01{ID}$$x$&$23$$");
}

TEST(BoundedRegexReplace, GivesUpOnExponentialBacktracking) {
    const std::regex exploding("(a*)*b");
    try {
        BoundedRegexReplace(std::string(40, 'a'), exploding, "X", {.maxSteps = 100'000});
        FAIL() << "no limit reached";
    } catch (const std::regex_error& error) {
        EXPECT_EQ(error.code(), std::regex_constants::error_complexity);
    }
}

TEST(BoundedRegexReplace, StepLimitCountsTheWholeReplace) {
    const std::regex letter("a");
    const std::string name(1000, 'a');
    EXPECT_EQ(BoundedRegexReplace(name, letter, "b"), std::string(1000, 'b'));
    EXPECT_THROW(BoundedRegexReplace(name, letter, "b", {.maxSteps = 500}), std::regex_error);
}

// The matcher recurses once or more per character; a name far longer than any real one would
// otherwise overflow the stack.
TEST(BoundedRegexReplace, GivesUpBeforeTheStackRunsOut) {
    const std::regex everyCharacter("(.)*");
    try {
        BoundedRegexReplace(std::string(40'000, 'a'), everyCharacter, "X");
        FAIL() << "no limit reached";
    } catch (const std::regex_error& error) {
        EXPECT_EQ(error.code(), std::regex_constants::error_stack);
    }
    // Names of ordinary length stay far inside the limit.
    EXPECT_EQ(BoundedRegexReplace(std::string(255, 'a'), everyCharacter, "X"), "XX");
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

TEST(BoundedRegexSearch, FindsWhatTheStandardSearchFindsAndGivesUpWhereItWouldHang) {
    const std::regex backup("backup", std::regex::ECMAScript | std::regex::icase);
    EXPECT_TRUE(BoundedRegexSearch("/photos/Old_BACKUP_2", backup));
    EXPECT_FALSE(BoundedRegexSearch("/photos/2017", backup));
    EXPECT_THROW(
        BoundedRegexSearch(std::string(40, 'a'), std::regex("(a*)*b"), {.maxSteps = 100'000}),
        std::regex_error);
}

}  // namespace
}  // namespace sorvane
