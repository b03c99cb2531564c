#include "engine/RenameRuleChain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metadata/ExifReader.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using Rules = std::vector<RenameRule>;

// A photo taken on 25 June 2017 with a NIKON D600.
class RenameRuleChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(reader_.Info().make, "NIKON CORPORATION");
        std::strcpy(reader_.Info().model, "NIKON D600");
        std::strcpy(reader_.Info().dateTimeOriginal, "2017:06:25 10:00:00");
    }

    std::string ApplyToPhoto(const Rules& rules, const std::string& stem, int id = 1) {
        return ApplyRenameRules(stem, rules, id, KeywordSource::FromPhoto(&reader_));
    }

    ExifReader reader_;
};

struct ChainCase {
    const char* name;
    Rules rules;
    const char* stem;
    int id;
    const char* expected;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class PhotoChain : public RenameRuleChainTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(PhotoChain, RenamesTheStem) {
    const ChainCase& c = GetParam();
    EXPECT_EQ(ApplyToPhoto(c.rules, c.stem, c.id), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RenameRuleChain, PhotoChain,
    ::testing::Values(
        ChainCase{"NoRules", {}, "DSC_0012", 1, "DSC_0012"},
        // The clean-up takes the trailing "_" off the replacement before the rule applies.
        ChainCase{"DatePrefix", {{"^", "{date}_"}}, "DSC_0012", 1, "2017-06-25DSC_0012"},
        ChainCase{"ModelAndGroup", {{"([0-9]+)", "{model2}_$1"}}, "DSC_0012", 1, "DSC_D600_0012"},
        ChainCase{"RulesActOnEachOther",
                  {{"DSC", "IMG"}, {"IMG", "{date}"}},
                  "DSC_0012",
                  1,
                  "2017-06-25_0012"},
        ChainCase{
            "EveryDigitTheSameId", {{"[0-9]", "{ID}"}}, "DSC_0012", 3, "DSC_0003000300030003"},
        ChainCase{"EmptyMatchesEverywhere", {{"x*", "-"}}, "abc", 1, "-a-b-c-"},
        ChainCase{"ReplacementReferences", {{"_", "[$`|$&|$'|$$]"}}, "ab_cd", 1, "ab[ab|_|cd|$]cd"},
        ChainCase{"CaseSensitive", {{"dsc", "x"}}, "DSC_dsc", 1, "DSC_x"},
        // Keywords belong to the replacement only: "{date}" as a pattern is not the date (nor a
        // valid expression, so the rule is skipped).
        ChainCase{"NoKeywordsInPattern", {{"{date}", "D"}}, "2017-06-25_x", 1, "2017-06-25_x"},
        ChainCase{"AsciiDigitsOnly",
                  {{"\\d", "#"}},
                  "\xef\xbc\x91"
                  "1",
                  1,
                  "\xef\xbc\x91#"}));

// Where pattern and name are UTF-8, the rules see characters; any other name is handled byte
// by byte and keeps every byte the rules do not touch.
INSTANTIATE_TEST_SUITE_P(
    Characters, PhotoChain,
    ::testing::Values(
        ChainCase{"FirstCharacterWhole", {{"^.", "X"}}, "가나다", 1, "X나다"},
        ChainCase{"EveryCharacter", {{".", "<$&>"}}, "가a", 1, "<가><a>"},
        ChainCase{"RangeOfCharacters", {{"[가-힣]+", "K"}}, "IMG_가나_1", 1, "IMG_K_1"},
        ChainCase{"CountedCharacters", {{"^.{2}", ""}}, "가나다", 1, "다"},
        ChainCase{"GroupsAndDollars", {{"(.)(.)", "$2$1$$"}}, "가나", 1, "나가$"},
        ChainCase{"ClassesStayAscii", {{"\\w+", "W"}}, "가a1나", 1, "가W나"},
        ChainCase{"EmptyMatchesStepByCharacter", {{"x*", "-"}}, "가나", 1, "-가-나-"},
        // Latin-1, not UTF-8: byte-wise, and bytes outside the match stay as they were.
        ChainCase{"NotUtf8NameIsBytes", {{"^.", "X"}}, "\xe9t\xe9", 1, "Xt\xe9"},
        ChainCase{"NotUtf8NameKeepsItsBytes", {{"t", "T"}}, "caf\xe9 t", 1, "caf\xe9 T"},
        // A pattern that is not UTF-8 matches bytes, even in a UTF-8 name.
        ChainCase{"NotUtf8PatternIsBytes", {{"^\xea", ""}}, "가", 1, "\xb0\x80"},
        // Replacement bytes that are not UTF-8 go into the name unchanged.
        ChainCase{"NotUtf8ReplacementKept", {{"^.", "\xff"}}, "가나", 1, "\xff나"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenameRuleChainTest, CameraTextsAreTakenLiterally) {
    // A "$" from the camera is a dollar sign; the "$1" the user typed still is a group.
    std::strcpy(reader_.Info().model, "NIKON Z$$$&$1");
    EXPECT_EQ(ApplyToPhoto({{"DSC", "{model}"}}, "DSC_1"), "NIKON Z$$$&$1_1");
    EXPECT_EQ(ApplyToPhoto({{"(DSC)_(1)", "$2{model2}$1"}}, "DSC_1"), "1Z$$$&$1DSC");
}

// "$n" is group n whatever the keyword after it gives, and a lone "$" stays a dollar sign.
TEST_F(RenameRuleChainTest, ReferencesKeepTheirMeaningBeforeAKeyword) {
    struct Case {
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"$1{ID}", "S0001"},
        {"$1{timedetail}", "S100000"},
        {"$1{TIMEDETAIL}", "S10시00분00초"},
        {"$1{DATE}", "S20170625"},
        {"${ID}", "$0001"},
        {"$$1{ID}", "$10001"},
        {"$&{ID}", "S0001"},
        {"$12{ID}", "0001"},  // two digits: group 12, which this pattern has not
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyToPhoto({{"^(.*)$", c.replacement}}, "S"), c.expected) << c.replacement;
}

// Control characters from the camera become "_"; those of the user's own name stay as they are.
TEST_F(RenameRuleChainTest, OnlyTheCamerasControlCharactersAreReplaced) {
    std::strcpy(reader_.Info().make, "ctl\x1b[31mRED\x1b]0;T\a\n\tX");
    EXPECT_EQ(ApplyToPhoto({{"^.*$", "{maker}"}}, "IMG_1"), "ctl_[31mRED_]0;T_X");
    EXPECT_EQ(ApplyToPhoto({{"IMG", "{maker1}"}},
                           "IMG\t\x1b"
                           "1"),
              "ctl_[31mRED_]0;T_X\t\x1b"
              "1");
}

TEST_F(RenameRuleChainTest, FileDatedByTimeGetsOnlyDateKeywords) {
    const auto source = KeywordSource::FromTime(testing::LocalTime(2013, 4, 30, 8, 15));
    EXPECT_EQ(ApplyRenameRules("scan", {{"^", "{date}_{model}_"}}, 1, source), "2013-04-30scan");
    // The clean-up sees only the replacement, so its leading "-" goes.
    EXPECT_EQ(ApplyRenameRules("scan", {{"$", "-{TIME}({ID})"}}, 12, source), "scan08시15분(0012)");
}

TEST_F(RenameRuleChainTest, SkipsAndNamesPatternsThatDoNotCompile) {
    const RenameRuleChain chain(Rules{{"(", "x"}, {"a", "b"}, {"[z-a]", "c"}, {"b$", "{ID}"}});
    EXPECT_EQ(chain.InvalidPatterns(), (std::vector<std::string>{"(", "[z-a]"}));
    EXPECT_EQ(chain.InvalidPatternsMessage(),
              "다음 정규표현식이 올바르지 않아 적용하지 않습니다: '(', '[z-a]'");
    EXPECT_EQ(chain.Apply("aaa", 5, KeywordSource::FromPhoto(&reader_)), "bb0005");
}

TEST_F(RenameRuleChainTest, ValidRulesGiveNoMessage) {
    const RenameRuleChain chain(Rules{{"a", "b"}});
    EXPECT_TRUE(chain.InvalidPatterns().empty());
    EXPECT_EQ(chain.InvalidPatternsMessage(), "");
}

TEST_F(RenameRuleChainTest, ChainIsReusableAcrossFiles) {
    const RenameRuleChain chain(Rules{{"^", "{ID}-"}});
    const auto source = KeywordSource::FromPhoto(&reader_);
    EXPECT_EQ(chain.Apply("a", 1, source), "0001a");
    EXPECT_EQ(chain.Apply("b", 2, source), "0002b");
}

// A rule on which the matcher gives up leaves the name as it was; the rules after it still run.
TEST_F(RenameRuleChainTest, RuleTheMatcherGivesUpOnLeavesTheNameAndTheChainGoesOn) {
    const RenameRuleChain chain(Rules{{"(a*)*b", "X"}, {"a", "c"}}, {.maxSteps = 100'000});
    const auto source = KeywordSource::FromPhoto(&reader_);
    std::vector<std::string> gaveUp;
    EXPECT_EQ(chain.Apply(std::string(40, 'a'), 1, source, &gaveUp), std::string(40, 'c'));
    EXPECT_EQ(gaveUp, std::vector<std::string>{"(a*)*b"});
    // Short enough to finish: the same rule does its work, and nothing is said.
    gaveUp.clear();
    EXPECT_EQ(chain.Apply("aab", 1, source, &gaveUp), "X");
    EXPECT_TRUE(gaveUp.empty());
    // The same in characters.
    EXPECT_EQ(chain.Apply(std::string(40, 'a') + "가", 1, source, &gaveUp),
              std::string(40, 'c') + "가");
    EXPECT_EQ(gaveUp, std::vector<std::string>{"(a*)*b"});
}

TEST_F(RenameRuleChainTest, NameGrownPastTheStackLimitIsLeftByDeepRules) {
    // Each rule multiplies the name tenfold; the third meets a name of 40,000 bytes on which
    // "(.)*" would recurse past the stack. It gives up, and the last rule still runs.
    const Rules rules = {
        {"a", "$&$&$&$&$&$&$&$&$&$&"}, {"a", "$&$&$&$&$&$&$&$&$&$&"}, {"(.)*", "X"}, {"^a", "b"}};
    const std::string result = ApplyToPhoto(rules, std::string(400, 'a'));
    EXPECT_EQ(result, "b" + std::string(39'999, 'a'));
}

}  // namespace
}  // namespace sorvane
