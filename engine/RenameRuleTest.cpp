/*
 * Tries one rule on a sample base name and refuses it at the first failing check. Each refusal
 * carries the matching message and the field the editor should focus. The rule is compiled with
 * CompileFindPattern and its replacement expanded with ReplacementFor, as a job does, using id 1
 * and a keyword source with no photo. A rule passes only when its result is non-empty and differs
 * from the sample.
 */
#include "engine/RenameRuleTest.h"

#include <optional>
#include <regex>

#include "engine/FileName.h"
#include "engine/KeywordExpander.h"
#include "engine/Messages.h"
#include "engine/RenameRuleChain.h"

namespace sorvane {
namespace {

RuleTestResult Refusal(RuleTestOutcome outcome, RuleTestFocus focus) {
    return {outcome, messages::RuleTestRefusal(outcome), focus, {}};
}

RuleTestResult Success(const std::string& sampleName, const std::string& resultName) {
    return {RuleTestOutcome::kSuccess, messages::RuleTestResult(sampleName, resultName),
            RuleTestFocus::kNone, resultName};
}

}  // namespace

RuleTestResult TestRenameRule(const std::string& sampleName, const std::string& findPattern,
                              const std::string& replacement) {
    using enum RuleTestOutcome;
    // The checks run in a fixed order, so with an empty sample and an empty pattern the sample is
    // named.
    if (sampleName.empty()) {
        return Refusal(kSampleEmpty, RuleTestFocus::kSampleName);
    }
    if (findPattern.empty()) {
        return Refusal(kPatternEmpty, RuleTestFocus::kFindPattern);
    }
    if (EndsInJpg(findPattern)) {
        return Refusal(kPatternEndsInJpg, RuleTestFocus::kFindPattern);
    }
    if (EndsInJpg(sampleName)) {
        return Refusal(kSampleEndsInJpg, RuleTestFocus::kSampleName);
    }
    // Held in an optional because the pattern is built inside the try block but used after it.
    std::optional<NamePattern> pattern;
    try {
        pattern.emplace(CompileFindPattern(findPattern));
    } catch (const std::regex_error&) {
        return Refusal(kPatternInvalid, RuleTestFocus::kFindPattern);
    }
    // Id 1 and no photo stand for the sample values that the header describes.
    const std::string expanded = ReplacementFor(replacement, 1, KeywordSource::FromPhoto(nullptr));
    std::string result;
    try {
        // Called without work limits, unlike a job's chain, which passes its own.
        result = pattern->Replace(sampleName, expanded);
    } catch (const std::regex_error&) {
        return Refusal(kPatternTooComplex, RuleTestFocus::kFindPattern);
    }
    // A rule that erases the whole sample name is refused, even if it matched.
    if (result.empty()) return Refusal(kNameErased, RuleTestFocus::kNone);
    // A pattern that matched nothing, or a replacement equal to what it matched, ends here.
    if (result == sampleName) {
        return Refusal(kNameUnchanged, RuleTestFocus::kNone);
    }
    return Success(sampleName, result);
}

}  // namespace sorvane
