#include "engine/RenameRuleTest.h"

#include <optional>
#include <regex>

#include "engine/FileName.h"
#include "engine/KeywordExpander.h"
#include "engine/Messages.h"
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
constexpr const char* kPatternTooComplexMessage =
    "정규표현식이 이 샘플 파일명에는 너무 복잡합니다. 더 간단한 정규표현식을 입력해 주세요!";
constexpr const char* kNameErasedMessage =
    "파일이름이 완전히 지워졌습니다. 이런 정규표현식은 허용하지 않습니다.";
constexpr const char* kNameUnchangedMessage =
    "변환된 문자열이 입력 문자열과 동일합니다. 이런 정규표현식은 허용하지 않습니다.";

RuleTestResult Refusal(RuleTestOutcome outcome, const char* message, RuleTestFocus focus) {
    return {outcome, message, focus, {}};
}

RuleTestResult Success(const std::string& sampleName, const std::string& resultName) {
    return {RuleTestOutcome::kSuccess, messages::RuleTestResult(sampleName, resultName),
            RuleTestFocus::kNone, resultName};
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
    std::optional<NamePattern> pattern;
    try {
        pattern.emplace(CompileFindPattern(findPattern));
    } catch (const std::regex_error&) {
        return Refusal(kPatternInvalid, kPatternInvalidMessage, RuleTestFocus::kFindPattern);
    }
    const std::string expanded = ReplacementFor(replacement, 1, KeywordSource::FromPhoto(nullptr));
    std::string result;
    try {
        result = pattern->Replace(sampleName, expanded);
    } catch (const std::regex_error&) {
        return Refusal(kPatternTooComplex, kPatternTooComplexMessage, RuleTestFocus::kFindPattern);
    }
    if (result.empty()) return Refusal(kNameErased, kNameErasedMessage, RuleTestFocus::kNone);
    if (result == sampleName) {
        return Refusal(kNameUnchanged, kNameUnchangedMessage, RuleTestFocus::kNone);
    }
    return Success(sampleName, result);
}

}  // namespace sorvane
