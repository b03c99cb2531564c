// sorvane-cli rules: lists and maintains the rename rules.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "engine/RenameRuleTest.h"
#include "settings/RuleList.h"

namespace sorvane::cli {
namespace {

using rule_list::Outcome;

int ListRules(std::ostream& out) {
    for (const ValueRow& row : rule_list::Read())
        out << row.index << "\t" << row.pattern << "\t" << row.replacement << "\n";
    return kExitOk;
}

// The rule a delete, up or down names, as the user typed it, for wording the answer.
struct NamedRule {
    std::string action;
    std::string position;
    size_t ruleCount = 0;
};

// Words the rule list's answer; the rule list has checked everything.
int Report(const rule_list::Result& result, const NamedRule& rule, std::ostream& err) {
    if (result.Done()) return kExitOk;
    err << "sorvane-cli: ";
    switch (result.outcome) {
        case Outcome::Done: break;
        case Outcome::PatternEmpty: err << "a rule needs a pattern"; break;
        case Outcome::PatternTooLong:
            err << "a pattern holds at most " << rule_list::kMaxPatternBytes << " bytes";
            break;
        case Outcome::ReplacementTooLong:
            err << "a replacement holds at most " << rule_list::kMaxReplacementBytes << " bytes";
            break;
        case Outcome::ListFull:
            err << "there are " << rule_list::kMaxRules << " rules already, as many as can be";
            break;
        case Outcome::NoSuchRule:
            err << "there is no rule " << rule.position << " (there are " << rule.ruleCount << ")";
            break;
        case Outcome::CannotMove:
            err << (rule.action == "up" ? "the first rule cannot move up"
                                        : "the last rule cannot move down");
            break;
        case Outcome::ListChanged:
            err << "the rules changed while this command ran; nothing was changed";
            break;
        case Outcome::NotWritten:
            err << "the rules could not be stored: " << result.writeError.Text();
            break;
    }
    err << "\n";
    return kExitFailure;
}

// The 1-based position N of "rules delete|up|down N" as a 0-based one. Decimal digits only:
// strtoull alone would also take leading blanks and signs. Anything else, or 0, is past the end.
size_t ParsePosition(const std::string& text) {
    bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](unsigned char c) { return std::isdigit(c); });
    if (!digitsOnly) return SIZE_MAX;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value == 0 || value > SIZE_MAX) return SIZE_MAX;
    return static_cast<size_t>(value - 1);
}

int ChangeRule(const std::string& action, const std::string& positionText, std::ostream& err) {
    std::vector<ValueRow> rows = rule_list::Read();
    size_t position = ParsePosition(positionText);
    rule_list::Result result = action == "delete" ? rule_list::Delete(rows, position)
                               : action == "up"   ? rule_list::MoveUp(rows, position)
                                                  : rule_list::MoveDown(rows, position);
    return Report(result, {action, positionText, rows.size()}, err);
}

int TestRule(const Arguments& arguments, std::ostream& out) {
    RuleTestResult result = TestRenameRule(arguments[1], arguments[2], arguments[3]);
    out << result.message;
    if (result.message.empty() || result.message.back() != '\n') out << "\n";
    return result.Passed() ? kExitOk : kExitFailure;
}

// Names what is wrong with the words after "rules": an action it does not know, or the words an
// action takes.
int WrongRuleWords(const Arguments& arguments, std::ostream& err) {
    static constexpr std::pair<const char*, const char*> kActions[] = {
        {"add", "add PATTERN REPLACEMENT"}, {"test", "test SAMPLE PATTERN REPLACEMENT"},
        {"delete", "delete N"},             {"up", "up N"},
        {"down", "down N"},
    };
    for (const auto& [action, shape] : kActions) {
        if (arguments[0] == action) {
            err << "sorvane-cli: rules takes " << shape << "\n";
            return kExitUsage;
        }
    }
    err << "sorvane-cli: rules has no '" << TerminalSafe(arguments[0]) << "'\n";
    return kExitUsage;
}

}  // namespace

int RunRulesCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return ListRules(out);
    const std::string& action = arguments[0];
    if (action == "add" && arguments.size() == 3)
        return Report(rule_list::Add(arguments[1], arguments[2]), {}, err);
    if (action == "test" && arguments.size() == 4) return TestRule(arguments, out);
    if ((action == "delete" || action == "up" || action == "down") && arguments.size() == 2)
        return ChangeRule(action, arguments[1], err);
    return WrongRuleWords(arguments, err);
}

}  // namespace sorvane::cli
