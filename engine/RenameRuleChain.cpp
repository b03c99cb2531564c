/*
 * Compiles a job's rename rules once and runs each file's base name through them in list order.
 * Before each rule's replace, ReplacementFor expands that rule's replacement for the file.
 * Patterns that fail to compile are collected by the constructor and reported together by
 * InvalidPatternsMessage. Patterns the matcher gives up on during Apply go to the caller's
 * optional vector, once per call and rule.
 */
#include "engine/RenameRuleChain.h"

#include "engine/KeywordExpander.h"
#include "engine/Messages.h"

namespace sorvane {
namespace {

// Builds "'a', 'b'" from {"a", "b"}, with no comma before the first; an empty vector gives an
// empty string.
std::string QuotedList(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& text : texts) {
        if (!list.empty()) list += ", ";
        list += "'" + text + "'";
    }
    return list;
}

}  // namespace

NamePattern CompileFindPattern(const std::string& findPattern) { return NamePattern(findPattern); }

RenameRuleChain::RenameRuleChain(const std::vector<RenameRule>& rules, RegexWorkLimits limits)
    : limits_(limits) {
    for (const RenameRule& rule : rules) {
        try {
            rules_.push_back({CompileFindPattern(rule.findPattern), rule.replacement});
        } catch (const std::regex_error&) {
            // The bad rule is dropped from rules_, so later rules still run and keep their order.
            invalidPatterns_.push_back(rule.findPattern);
        }
    }
}

std::string RenameRuleChain::Apply(const std::string& stem, int id, const KeywordSource& source,
                                   std::vector<std::string>* gaveUpPatterns) const {
    std::string name = stem;
    for (const CompiledRule& rule : rules_) {
        // Expanded for every rule because each rule has its own text, even though id and source
        // stay fixed for the call.
        const std::string replacement = ReplacementFor(rule.replacement, id, source);
        try {
            name = rule.pattern.Replace(name, replacement, limits_);
        } catch (const std::regex_error&) {
            // name keeps what the rule before produced, so the chain goes on with the next rule.
            if (gaveUpPatterns) gaveUpPatterns->push_back(rule.pattern.Text());
        }
    }
    return name;
}

std::string ReplacementFor(const std::string& replacement, int id, const KeywordSource& source) {
    return ExpandKeywords(WithSealedReferences(replacement), id, source,
                          ValueEscaping::ForReplacementFormat);
}

std::string RenameRuleChain::InvalidPatternsMessage() const {
    if (invalidPatterns_.empty()) return {};
    return messages::InvalidRulePatterns(QuotedList(invalidPatterns_));
}

std::string ApplyRenameRules(const std::string& stem, const std::vector<RenameRule>& rules, int id,
                             const KeywordSource& source) {
    // Runs with default limits and no gave-up vector, so patterns the matcher gives up on go
    // unreported.
    return RenameRuleChain(rules).Apply(stem, id, source);
}

}  // namespace sorvane
