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
        // "." is one byte: the first byte of a three-byte character goes alone.
        ChainCase{"Bytes", {{"^.", ""}}, "\xea\xb0\x80\xeb\x82\x98", 1, "\xb0\x80\xeb\x82\x98"},
        ChainCase{"AsciiDigitsOnly",
                  {{"\\d", "#"}},
                  "\xef\xbc\x91"
                  "1",
                  1,
                  "\xef\xbc\x91#"}));

TEST_F(RenameRuleChainTest, DollarsAreReadTwiceOverFromPhotoValues) {
    // "$$$$" in the model becomes "$$" in the expanded replacement and "$" in the name.
    std::strcpy(reader_.Info().model, "NIKON Z$$$$");
    EXPECT_EQ(ApplyToPhoto({{"DSC", "{model}"}}, "DSC_1"), "NIKON Z$_1");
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
    EXPECT_EQ(chain.Apply(std::string(40, 'a'), 1, source), std::string(40, 'c'));
    // Short enough to finish: the same rule does its work.
    EXPECT_EQ(chain.Apply("aab", 1, source), "X");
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
