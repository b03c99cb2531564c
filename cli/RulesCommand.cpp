// sorvane-cli rules: lists and maintains the rename rules.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "cli/CommandLine.h"
#include "engine/RenameRuleTest.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::cli {
namespace {

int ListRules(std::ostream& out) {
    for (const ValueRow& row : rule_list::Read(false))
        out << row.index << "\t" << row.pattern << "\t" << row.replacement << "\n";
    return kExitOk;
}

int AddRule(const std::string& pattern, const std::string& replacement, std::ostream& err) {
    if (pattern.empty()) {
        err << "sorvane-cli: a rule needs a pattern\n";
        return kExitFailure;
    }
    if (pattern.size() > SettingsStore::kMaxPatternBytes || replacement.size() > kMaxTextBytes) {
        err << "sorvane-cli: a pattern holds at most " << SettingsStore::kMaxPatternBytes
            << " bytes and a replacement at most " << kMaxTextBytes << "\n";
        return kExitFailure;
    }
    if (!rule_list::Add(pattern, replacement)) {
        err << "sorvane-cli: the rule could not be stored\n";
        return kExitFailure;
    }
    return kExitOk;
}

// The 1-based position N of "rules delete|up|down N", checked against the rules there are.
// Decimal digits only: strtoll alone would also take leading blanks and signs.
bool ParsePosition(const std::string& text, size_t ruleCount, size_t& position, std::ostream& err) {
    bool digitsOnly = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](unsigned char c) { return std::isdigit(c); });
    errno = 0;
    char* end = nullptr;
    long long value = digitsOnly ? std::strtoll(text.c_str(), &end, 10) : 0;
    if (!digitsOnly || errno != 0 || value < 1 ||
        static_cast<unsigned long long>(value) > ruleCount) {
        err << "sorvane-cli: there is no rule " << text << " (there are " << ruleCount << ")\n";
        return false;
    }
    position = static_cast<size_t>(value - 1);
    return true;
}

int ChangeRule(const std::string& action, const std::string& positionText, std::ostream& err) {
    std::vector<ValueRow> rows = rule_list::Read(false);
    size_t position = 0;
    if (!ParsePosition(positionText, rows.size(), position, err)) return kExitFailure;
    if (action == "delete") {
        rule_list::Delete(rows, position);
    } else if (action == "up") {
        if (position == 0) {
            err << "sorvane-cli: the first rule cannot move up\n";
            return kExitFailure;
        }
        rule_list::MoveUp(rows, position);
    } else {
        if (position + 1 == rows.size()) {
            err << "sorvane-cli: the last rule cannot move down\n";
            return kExitFailure;
        }
        rule_list::MoveDown(rows, position);
    }
    return kExitOk;
}

int TestRule(const Arguments& arguments, std::ostream& out) {
    RuleTestResult result = TestRenameRule(arguments[1], arguments[2], arguments[3]);
    out << result.message;
    if (result.message.empty() || result.message.back() != '\n') out << "\n";
    return result.Passed() ? kExitOk : kExitFailure;
}

}  // namespace

int RunRulesCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty()) return ListRules(out);
    const std::string& action = arguments[0];
    if (action == "add" && arguments.size() == 3) return AddRule(arguments[1], arguments[2], err);
    if (action == "test" && arguments.size() == 4) return TestRule(arguments, out);
    if ((action == "delete" || action == "up" || action == "down") && arguments.size() == 2)
        return ChangeRule(action, arguments[1], err);
    return kExitUsage;
}

}  // namespace sorvane::cli
