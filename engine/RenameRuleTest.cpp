#include "engine/RenameRuleTest.h"

#include <regex>

#include "engine/KeywordExpander.h"
#include "engine/RenameRuleChain.h"

namespace sorvane {
namespace {

constexpr const char* kSampleEmptyMessage = "샘플 파일명을 입력하세요!";
constexpr const char* kPatternEmptyMessage = "정규 표현식을 입력하세요!";
constexpr const char* kPatternEndsInJpgMessage =
    "확장자는 정규표현식 검색 대상이 아닙니다. .JPG는 정규표현식에서 제거해주세요!";
constexpr const char* kSampleEndsInJpgMessage =
    "확장자를 제외한 순수 파일 이름만 입력해 주세요. ex) DSC_0012";
constexpr const char* kPatternInvalidMessage =
    "정규표현식이 올바르지 않습니다. 다시 입력해 주세요!";
constexpr const char* kNameErasedMessage =
    "파일이름이 완전히 지워졌습니다. 이런 정규표현식은 허용하지 않습니다.";
constexpr const char* kNameUnchangedMessage =
    "변환된 문자열이 입력 문자열과 동일합니다. 이런 정규표현식은 허용하지 않습니다.";

// Byte-wise, ASCII letters only: a Korean character never ends in these bytes.
bool EndsInJpg(const std::string& text) {
    if (text.size() < 3) return false;
    const std::string ending = text.substr(text.size() - 3);
    return (ending[0] == 'j' || ending[0] == 'J') && (ending[1] == 'p' || ending[1] == 'P') &&
           (ending[2] == 'g' || ending[2] == 'G');
}

RuleTestResult Refusal(RuleTestOutcome outcome, const char* message, RuleTestFocus focus) {
    return {outcome, message, focus, {}};
}

RuleTestResult Success(const std::string& sampleName, const std::string& resultName) {
    std::string message =
        "-- Replaced Result --\n\n  From : " + sampleName + "\n  To   : " + resultName + "\n";
    return {RuleTestOutcome::kSuccess, std::move(message), RuleTestFocus::kNone, resultName};
}

}  // namespace

RuleTestResult TestRenameRule(const std::string& sampleName, const std::string& findPattern,
                              const std::string& replacement) {
    using enum RuleTestOutcome;
    if (sampleName.empty()) {
        return Refusal(kSampleEmpty, kSampleEmptyMessage, RuleTestFocus::kSampleName);
    }
    if (findPattern.empty()) {
        return Refusal(kPatternEmpty, kPatternEmptyMessage, RuleTestFocus::kFindPattern);
    }
    if (EndsInJpg(findPattern)) {
        return Refusal(kPatternEndsInJpg, kPatternEndsInJpgMessage, RuleTestFocus::kFindPattern);
    }
    if (EndsInJpg(sampleName)) {
        return Refusal(kSampleEndsInJpg, kSampleEndsInJpgMessage, RuleTestFocus::kSampleName);
    }
    std::regex pattern;
    try {
        pattern = CompileFindPattern(findPattern);
    } catch (const std::regex_error&) {
        return Refusal(kPatternInvalid, kPatternInvalidMessage, RuleTestFocus::kFindPattern);
    }
    const std::string expanded = ExpandPhotoKeywords(replacement, 1, nullptr);
    const std::string result = ReplaceOrKeep(sampleName, pattern, expanded);
    if (result.empty()) return Refusal(kNameErased, kNameErasedMessage, RuleTestFocus::kNone);
    if (result == sampleName) {
        return Refusal(kNameUnchanged, kNameUnchangedMessage, RuleTestFocus::kNone);
    }
    return Success(sampleName, result);
}

}  // namespace sorvane
