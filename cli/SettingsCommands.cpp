// sorvane-cli list, get and set: every setting of the application key, scriptable.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "cli/CommandLine.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::cli {
namespace {

const char* KindName(SettingKind kind) { return kind == SettingKind::Text ? "text" : "dword"; }

std::string ValueText(const SettingsStore& store, const SettingDefinition& definition) {
    if (definition.kind == SettingKind::Text) return ReadSettingText(store, definition.name);
    return std::to_string(ReadSettingNumber(store, definition.name));
}

// Decimal digits only: strtoull alone would also take leading blanks and signs.
bool ParseNumber(const std::string& text, uint32_t& number) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > UINT32_MAX) return false;
    number = static_cast<uint32_t>(value);
    return true;
}

const SettingDefinition* KnownSetting(const std::string& name, std::ostream& err) {
    const SettingDefinition* definition = FindSetting(name);
    if (!definition) err << "sorvane-cli: no setting is called '" << name << "'\n";
    return definition;
}

}  // namespace

int RunListCommand(const Arguments& arguments, std::ostream& out, std::ostream&) {
    if (!arguments.empty()) return kExitUsage;
    SettingsStore store;
    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    for (size_t i = 0; i < count; ++i) {
        out << definitions[i].name << "\t" << KindName(definitions[i].kind) << "\t"
            << ValueText(store, definitions[i]) << "\n";
    }
    return kExitOk;
}

int RunGetCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.size() != 1) return kExitUsage;
    const SettingDefinition* definition = KnownSetting(arguments[0], err);
    if (!definition) return kExitFailure;
    SettingsStore store;
    out << ValueText(store, *definition) << "\n";
    return kExitOk;
}

int RunSetCommand(const Arguments& arguments, std::ostream&, std::ostream& err) {
    if (arguments.size() != 2) return kExitUsage;
    const SettingDefinition* definition = KnownSetting(arguments[0], err);
    if (!definition) return kExitFailure;
    const std::string& value = arguments[1];
    SettingsStore store;
    if (definition->kind == SettingKind::Dword) {
        uint32_t number = 0;
        if (!ParseNumber(value, number)) {
            err << "sorvane-cli: " << definition->name << " takes a number from 0 to 4294967295\n";
            return kExitFailure;
        }
        if (!store.WriteDword(definition->name, number)) {
            err << "sorvane-cli: the settings file could not be written\n";
            return kExitFailure;
        }
        return kExitOk;
    }
    if (value.size() > MaxTextBytes(definition->name)) {
        err << "sorvane-cli: " << definition->name << " holds at most "
            << MaxTextBytes(definition->name) << " bytes; this one has " << value.size() << "\n";
        return kExitFailure;
    }
    if (!store.WriteString(definition->name, value)) {
        err << "sorvane-cli: the settings file could not be written\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace sorvane::cli
