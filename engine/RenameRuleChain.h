#pragma once

#include <string>
#include <vector>

#include "engine/BoundedRegexReplace.h"
#include "engine/KeywordSource.h"
#include "engine/NamePattern.h"
#include "engine/RenameRule.h"

namespace sorvane {

// A job's ordered rename rules with their patterns compiled once, applied to the base name of
// each file. A rule whose pattern does not compile is left out, and the job names it to the user
// once; the stored rules stay as they are.
class RenameRuleChain {
public:
    explicit RenameRuleChain(const std::vector<RenameRule>& rules, RegexWorkLimits limits = {});

    // Applies the usable rules in order: each rule's replacement has its keywords expanded for
    // this file (id and source are the same for every rule), then replaces every match in the
    // name left by the rule before, character by character where pattern and name are UTF-8
    // (NamePattern). A rule on which the matcher gives up leaves the name as it was and the next
    // rule goes on; its pattern is added to gaveUpPatterns when one is passed.
    std::string Apply(const std::string& stem, int id, const KeywordSource& source,
                      std::vector<std::string>* gaveUpPatterns = nullptr) const;

    // The patterns that do not compile, in list order.
    const std::vector<std::string>& InvalidPatterns() const { return invalidPatterns_; }
    // The one message that names the skipped patterns; empty when every pattern compiled.
    std::string InvalidPatternsMessage() const;

private:
    struct CompiledRule {
        NamePattern pattern;
        std::string replacement;
    };

    std::vector<CompiledRule> rules_;
    std::vector<std::string> invalidPatterns_;
    RegexWorkLimits limits_;
};

// A rule's replacement as it applies to one file: its references sealed (WithSealedReferences),
// so that "$1{ID}" still means group 1 and then the number, then its keywords expanded with
// their values escaped for the format. The rule test uses it too, so that it shows what a run
// makes.
std::string ReplacementFor(const std::string& replacement, int id, const KeywordSource& source);

// Compiles the rules for one use: for tests and one-off callers; a job keeps its chain.
std::string ApplyRenameRules(const std::string& stem, const std::vector<RenameRule>& rules, int id,
                             const KeywordSource& source);

// Compiles a find pattern the way every rule is compiled: ECMAScript, case-sensitive, on
// characters where it can (NamePattern). Throws std::regex_error when the pattern is not valid.
NamePattern CompileFindPattern(const std::string& findPattern);

}  // namespace sorvane
