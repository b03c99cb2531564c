// sorvane-cli list, get and set: every setting of the application key, scriptable.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "cli/CommandLine.h"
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
// blanks and a plus), with a minus in front only for a signed setting, within the setting's range.
bool ParseNumber(const std::string& text, const SettingDefinition& definition, uint32_t& stored) {
    bool negative = definition.kind == SettingKind::SignedDword && text.starts_with('-');
    std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    if (!AllDigits(digits)) return false;
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || !SettingNumberRange(definition).Holds(value)) return false;
    stored = static_cast<uint32_t>(value);  // a negative number as its two's complement
    return true;
}

std::string RangeText(const SettingDefinition& definition) {
    const NumberRange range = SettingNumberRange(definition);
    return "from " + std::to_string(range.lowest) + " to " + std::to_string(range.highest);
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
        if (!ParseNumber(value, *definition, number)) {
            err << "sorvane-cli: " << definition->name << " takes a number "
                << RangeText(*definition) << "\n";
            return kExitFailure;
        }
        return ReportWrite(store.WriteDword(definition->name, number), store, err);
    }
    return ReportWrite(store.WriteString(definition->name, value), store, err);
}

}  // namespace sorvane::cli
