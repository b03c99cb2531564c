// sorvane-cli list, get and set: every setting of the application key, scriptable.
#include <cstdint>
#include <ostream>

#include "cli/CommandLine.h"
#include "cli/SettingValue.h"
#include "cli/TerminalText.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane::cli {
namespace {

// Every kind but Text is named "dword"; SignedDword differs only in how ValueText prints it.
const char* KindName(SettingKind kind) { return kind == SettingKind::Text ? "text" : "dword"; }

std::string ValueText(const SettingsSnapshot& snapshot, const SettingDefinition& definition) {
    switch (definition.kind) {
        case SettingKind::Text: return ReadSettingText(snapshot, definition.name);
        case SettingKind::Dword:
            return std::to_string(ReadSettingNumber(snapshot, definition.name));
        // The stored number is reinterpreted as int32_t, so a stored 4294967295 prints as -1.
        case SettingKind::SignedDword:
            return std::to_string(
                static_cast<int32_t>(ReadSettingNumber(snapshot, definition.name)));
    }
    // Reached only for a kind value outside the enum's named cases.
    return "";
}

// On failure, the store's last write error goes to err and the exit code is kExitFailure.
int ReportWrite(bool written, const SettingsStore& store, std::ostream& err) {
    if (written) return kExitOk;
    err << "sorvane-cli: the setting could not be stored: " << store.LastWriteError().Text()
        << "\n";
    return kExitFailure;
}

// Wrong word counts exit with kExitUsage, kept apart from kExitFailure for a bad name or value.
int WrongWords(const std::string& what, std::ostream& err) {
    err << "sorvane-cli: " << what << "\n";
    return kExitUsage;
}

}  // namespace

int RunListCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty())
        return WrongWords("list takes no argument '" + TerminalSafe(arguments[0]) + "'", err);
    // One snapshot is taken before the loop, so every printed value comes from the same read.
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
    if (arguments.size() != 1) return WrongWords("get takes NAME", err);
    // KnownSetting is given err for its own message; a null result exits with kExitFailure.
    const SettingDefinition* definition = KnownSetting(arguments[0], err);
    if (!definition) return kExitFailure;
    out << ValueText(SettingsStore().Snapshot(), *definition) << "\n";
    return kExitOk;
}

// out goes unused: set prints nothing when it succeeds.
int RunSetCommand(const Arguments& arguments, std::ostream&, std::ostream& err) {
    if (arguments.size() != 2) return WrongWords("set takes NAME VALUE", err);
    // The value is parsed against the named setting's kind, with err for its messages; an empty
    // result fails.
    const std::optional<SettingValue> value = ReadSettingValue(arguments[0], arguments[1], err);
    if (!value) return kExitFailure;
    SettingsStore store;
    const char* name = value->definition->name;
    // Text settings are written as strings; every other kind, the signed one too, goes through
    // WriteDword.
    return ReportWrite(value->IsText() ? store.WriteString(name, value->text)
                                       : store.WriteDword(name, value->number),
                       store, err);
}

}  // namespace sorvane::cli
