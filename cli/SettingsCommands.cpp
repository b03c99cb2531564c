// sorvane-cli list, get and set: every setting of the application key, scriptable.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "cli/CommandLine.h"
#include "engine/DateInName.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::cli {
namespace {

const char* KindName(SettingKind kind) { return kind == SettingKind::Text ? "text" : "dword"; }

std::string ValueText(const SettingsSnapshot& snapshot, const SettingDefinition& definition) {
    switch (definition.kind) {
        case SettingKind::Text: return ReadSettingText(snapshot, definition.name);
        case SettingKind::Dword:
            return std::to_string(ReadSettingNumber(snapshot, definition.name));
        case SettingKind::SignedDword:
            return std::to_string(
                static_cast<int32_t>(ReadSettingNumber(snapshot, definition.name)));
    }
    return "";
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The four bytes a number is stored as: decimal digits only (strtoll alone would also take
// blanks and a plus), with a minus in front only for a signed setting.
bool ParseNumber(const std::string& text, SettingKind kind, uint32_t& stored) {
    bool negative = kind == SettingKind::SignedDword && text.starts_with('-');
    std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    if (!AllDigits(digits)) return false;
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    bool fits = kind == SettingKind::SignedDword ? value >= INT32_MIN && value <= INT32_MAX
                                                 : value >= 0 && value <= UINT32_MAX;
    if (!fits) return false;
    stored = static_cast<uint32_t>(value);  // a negative number as its two's complement
    return true;
}

const char* NumberRange(SettingKind kind) {
    return kind == SettingKind::SignedDword ? "from -2147483648 to 2147483647"
                                            : "from 0 to 4294967295";
}

const SettingDefinition* KnownSetting(const std::string& name, std::ostream& err) {
    const SettingDefinition* definition = FindSetting(name);
    if (!definition) err << "sorvane-cli: no setting is called '" << name << "'\n";
    return definition;
}

int ReportWrite(bool written, const SettingsStore& store, std::ostream& err) {
    if (written) return kExitOk;
    err << "sorvane-cli: the setting could not be stored: " << store.LastWriteError().Text()
        << "\n";
    return kExitFailure;
}

}  // namespace

int RunListCommand(const Arguments& arguments, std::ostream& out, std::ostream&) {
    if (!arguments.empty()) return kExitUsage;
    SettingsSnapshot snapshot = SettingsStore().Snapshot();
    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    for (size_t i = 0; i < count; ++i) {
        out << definitions[i].name << "\t" << KindName(definitions[i].kind) << "\t"
            << ValueText(snapshot, definitions[i]) << "\n";
    }
    return kExitOk;
}

int RunGetCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) return kExitUsage;
    const SettingDefinition* definition = KnownSetting(arguments[0], err);
    if (!definition) return kExitFailure;
    out << ValueText(SettingsStore().Snapshot(), *definition) << "\n";
    return kExitOk;
}

int RunSetCommand(const Arguments& arguments, std::ostream&, std::ostream& err) {
    if (arguments.size() != 2) return kExitUsage;
    const SettingDefinition* definition = KnownSetting(arguments[0], err);
    if (!definition) return kExitFailure;
    const std::string& value = arguments[1];
    SettingsStore store;
    if (definition->kind != SettingKind::Text) {
        uint32_t number = 0;
        if (!ParseNumber(value, definition->kind, number)) {
            err << "sorvane-cli: " << definition->name << " takes a number "
                << NumberRange(definition->kind) << "\n";
            return kExitFailure;
        }
        return ReportWrite(store.WriteDword(definition->name, number), store, err);
    }
    // The user's shape of names must name a full date; the reason is the one the window shows.
    if (definition->name == std::string_view(setting::kNameDatePattern)) {
        const std::string problem = NameDatePatternProblem(value);
        if (!problem.empty()) {
            err << "sorvane-cli: " << problem << "\n";
            return kExitFailure;
        }
    }
    return ReportWrite(store.WriteString(definition->name, value), store, err);
}

}  // namespace sorvane::cli
