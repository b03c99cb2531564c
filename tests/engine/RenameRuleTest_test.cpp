/*
 * Checks TestRenameRule, which takes a sample stem, a find pattern and a replacement and returns a
 * RuleTestResult with an outcome, a message, a focus and, on success, the renamed stem. The
 * Refusals table pins the order of the checks: an empty sample comes before an empty pattern, and
 * the pattern's extension before the sample's. Both extension checks come before compiling, and
 * compiling comes before matching. Each refusal names the field to focus, or kNone when the rule
 * ran but erased or kept the name. The Successes table checks the before/after message and that no
 * field is focused.
 */
#include "engine/RenameRuleTest.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane {
namespace {

using enum RuleTestOutcome;

// These texts are compared byte for byte with result.message, so any change to the user-facing
// wording must be copied here.
constexpr const char* kSampleEmptyText = "샘플 파일명을 입력하세요!";
constexpr const char* kPatternEmptyText = "정규 표현식을 입력하세요!";
constexpr const char* kPatternEndsInJpgText =
    "확장자는 정규표현식 검색 대상이 아닙니다. .JPG는 정규표현식에서 제거해주세요!";
constexpr const char* kSampleEndsInJpgText =
    "확장자를 제외한 순수 파일 이름만 입력해 주세요. ex) DSC_0012";
constexpr const char* kPatternInvalidText = "정규표현식이 올바르지 않습니다. 다시 입력해 주세요!";
constexpr const char* kTooComplexText =
    "정규표현식이 이 샘플 파일명에는 너무 복잡합니다. 더 간단한 정규표현식을 입력해 주세요!";
constexpr const char* kErasedText =
    "파일이름이 완전히 지워졌습니다. 이런 정규표현식은 허용하지 않습니다.";
constexpr const char* kUnchangedText =
    "변환된 문자열이 입력 문자열과 동일합니다. 이런 정규표현식은 허용하지 않습니다.";

// One refused input: name labels the case in gtest output, and focus is the field the user is sent
// back to.
struct RefusalCase {
    const char* name;
    const char* sample;
    const char* pattern;
    const char* replacement;
    RuleTestOutcome outcome;
    const char* message;
    RuleTestFocus focus;
};

// gtest prints a parameter through this overload, so a failing case shows its name instead of a
// byte dump of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, RefuseWithMessageAndFocus) {
    const RefusalCase& c = GetParam();
    const RuleTestResult result = TestRenameRule(c.sample, c.pattern, c.replacement);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.focus, c.focus);
    // Every row in the table below is a refusal, so Passed() must be false for each outcome used
    // there.
    EXPECT_FALSE(result.Passed());
}

using F = RuleTestFocus;

// "SampleCheckedFirst" has all three fields empty and still gets kSampleEmpty.
// "PatternEndsInMixedCaseJpg" shows that the check ignores case and that "DSC.JpG" is caught
// without an escaped dot. "SampleEndsInJpgWithoutDot" shows that "jPg" alone counts as an
// extension.
INSTANTIATE_TEST_SUITE_P(
    RenameRuleTest, Refusals,
    ::testing::Values(
        RefusalCase{"SampleEmpty", "", "DSC_", "", kSampleEmpty, kSampleEmptyText, F::kSampleName},
        RefusalCase{"SampleCheckedFirst", "", "", "", kSampleEmpty, kSampleEmptyText,
                    F::kSampleName},
        RefusalCase{"PatternEmpty", "DSC_0012", "", "x", kPatternEmpty, kPatternEmptyText,
                    F::kFindPattern},
        // The pattern's extension is refused before the sample is looked at.
        RefusalCase{"PatternEndsInJpg", "DSC_0012.JPG", "\\.jpg", "", kPatternEndsInJpg,
                    kPatternEndsInJpgText, F::kFindPattern},
        RefusalCase{"PatternEndsInMixedCaseJpg", "DSC_0012", "DSC.JpG", "", kPatternEndsInJpg,
                    kPatternEndsInJpgText, F::kFindPattern},
        RefusalCase{"SampleEndsInJpg", "DSC_0012.JPG", "DSC_", "", kSampleEndsInJpg,
                    kSampleEndsInJpgText, F::kSampleName},
        RefusalCase{"SampleEndsInJpgWithoutDot", "DSC_0012jPg", "DSC_", "", kSampleEndsInJpg,
                    kSampleEndsInJpgText, F::kSampleName},
        // The extension checks come before the pattern is compiled.
        RefusalCase{"InvalidPatternAfterJpgChecks", "DSC_0012.jpg", "(", "", kSampleEndsInJpg,
                    kSampleEndsInJpgText, F::kSampleName},
        RefusalCase{"PatternUnbalanced", "DSC_0012", "(", "", kPatternInvalid, kPatternInvalidText,
                    F::kFindPattern},
        RefusalCase{"PatternBadRange", "DSC_0012", "[z-a]", "x", kPatternInvalid,
                    kPatternInvalidText, F::kFindPattern},
        RefusalCase{"ErasesAll", "DSC_0012", ".+", "", kNameErased, kErasedText, F::kNone},
        RefusalCase{"ErasesAllStar", "DSC_1234", ".*", "", kNameErased, kErasedText, F::kNone},
        RefusalCase{"NoMatch", "0012", "DSC_", "", kNameUnchanged, kUnchangedText, F::kNone},
        // Replacing a match by itself changes nothing either.
        RefusalCase{"SameText", "DSC_0012", "DSC", "$&", kNameUnchanged, kUnchangedText, F::kNone},
        // The matcher gives up on this one: said so, not taken for an unchanged name.
        RefusalCase{"MatcherGivesUp", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "(a*)*b", "X",
                    kPatternTooComplex, kTooComplexText, F::kFindPattern},
        RefusalCase{"MatcherGivesUpOnCharacters", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa가", "(a*)*b", "X",
                    kPatternTooComplex, kTooComplexText, F::kFindPattern}));

struct SuccessCase {
    const char* sample;
    const char* pattern;
    const char* replacement;
    const char* result;
};

// SuccessCase has no name field, so the pattern and sample identify the case.
void PrintTo(const SuccessCase& c, std::ostream* out) {
    *out << '/' << c.pattern << "/ on " << c.sample;
}

class Successes : public ::testing::TestWithParam<SuccessCase> {};

TEST_P(Successes, ShowFromAndTo) {
    const SuccessCase& c = GetParam();
    const RuleTestResult result = TestRenameRule(c.sample, c.pattern, c.replacement);
    // ASSERT stops here so a refused rule is not also compared field by field, and the refusal
    // text is printed to say why.
    ASSERT_TRUE(result.Passed()) << result.message;
    EXPECT_EQ(result.resultName, c.result);
    // The "%" case below goes through this same string, showing the sample and result are inserted
    // as plain text.
    EXPECT_EQ(result.message, std::string("-- 변환 결과 --\n\n  변환 전 : ") + c.sample +
                                  "\n  변환 후 : " + c.result + "\n");
    EXPECT_EQ(result.focus, RuleTestFocus::kNone);
}

// The replacement keywords take their values from TestRenameRule's own sample photo, since this
// call passes no photo.
INSTANTIATE_TEST_SUITE_P(
    RenameRuleTest, Successes,
    ::testing::Values(SuccessCase{"DSC_0012", "DSC_", "", "0012"},
                      SuccessCase{"DSC_1234", "^", "A", "ADSC_1234"},
                      SuccessCase{"DSC_1234", "$", "A", "DSC_1234A"},
                      // The sample photo values, and id 1 for "{ID}".
                      SuccessCase{"DSC_0012", "DSC", "{model2}_{date}", "D600_2013-04-30_0012"},
                      SuccessCase{"DSC_0012", "^", "{ID}_", "0001DSC_0012"},
                      // A "%" in the names is shown as it is.
                      SuccessCase{"50%off%s", "off", "", "50%%s"},
                      // Only the last three bytes count as an extension.
                      SuccessCase{"JPG_1", "JPG_", "IMG_", "IMG_1"},
                      // Characters, not bytes, where the texts are UTF-8.
                      SuccessCase{"가나다", "^.", "X", "X나다"},
                      SuccessCase{"사진_1", "[가-힣]+", "{model2}", "D600_1"}));

}  // namespace
}  // namespace sorvane
