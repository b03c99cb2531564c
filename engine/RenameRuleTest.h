#pragma once

#include <string>

namespace sorvane {

// What trying one rule on a sample name came to; only a success lets the editor add the rule.
enum class RuleTestOutcome {
    kSuccess,
    kSampleEmpty,
    kPatternEmpty,
    kPatternEndsInJpg,
    kSampleEndsInJpg,
    kPatternInvalid,
    kPatternTooComplex,  // the matcher gave up on this sample
    kNameErased,
    kNameUnchanged,
};

// The field the editor puts the focus in after showing the message.
enum class RuleTestFocus {
    kNone,
    kSampleName,
    kFindPattern,
};

struct RuleTestResult {
    RuleTestOutcome outcome = RuleTestOutcome::kSuccess;
    std::string message;  // the text to show the user
    RuleTestFocus focus = RuleTestFocus::kNone;
    std::string resultName;  // the renamed sample, for a success

    bool Passed() const { return outcome == RuleTestOutcome::kSuccess; }
};

// Tries one rule on a sample base name with the sample photo values, refusing rules the editor
// must not add: the first failed check decides.
RuleTestResult TestRenameRule(const std::string& sampleName, const std::string& findPattern,
                              const std::string& replacement);

}  // namespace sorvane
