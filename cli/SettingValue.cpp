/*
 * Checks a value typed for a setting against that setting's definition before it is stored or used
 * for one run. ReadSettingValue finds the definition through KnownSetting, then checks the byte
 * length of a text or parses a number against its range. On any failure it writes the reason on
 * err and returns nothing.
 */
#include "cli/SettingValue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "settings/SettingsWriteError.h"

namespace sorvane::cli {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The four bytes a number is stored as: decimal digits only (strtoll alone would also take
// blanks and a plus), with a minus in front only for a signed setting, within the setting's range.
bool ParseNumber(const std::string& text, const SettingDefinition& definition, uint32_t& stored) {
    // For an unsigned setting, a leading minus stays in digits and fails AllDigits; for a signed
    // one, "-" alone leaves no digits and fails too.
    bool negative = definition.kind == SettingKind::SignedDword && text.starts_with('-');
    std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    if (!AllDigits(digits)) return false;
    errno = 0;
    // The digits are already checked, so strtoll reads the whole text; a value too long for long
    // long, such as twenty nines, sets errno to ERANGE.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || !SettingNumberRange(definition).Holds(value)) return false;
    // -1 is stored as 4294967295.
    stored = static_cast<uint32_t>(value);  // a negative number as its two's complement
    return true;
}

// A range of 1 to 60 reads "from 1 to 60".
std::string RangeText(const SettingDefinition& definition) {
    const NumberRange range = SettingNumberRange(definition);
    return "from " + std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

}  // namespace

const SettingDefinition* KnownSetting(const std::string& name, std::ostream& err) {
    const SettingDefinition* definition = FindSetting(name);
    if (!definition) err << "sorvane-cli: no setting is called '" << name << "'\n";
    return definition;
}

std::optional<SettingValue> ReadSettingValue(const std::string& name, const std::string& value,
                                             std::ostream& err) {
    const SettingDefinition* definition = KnownSetting(name, err);
    if (!definition) return std::nullopt;
    // The text starts empty and the number starts at 0; only the field that fits the kind is
    // filled.
    SettingValue checked{definition, {}, 0};
    if (definition->kind == SettingKind::Text) {
        // The limit counts bytes, not characters.
        if (value.size() > definition->maxTextBytes) {
            err << "sorvane-cli: "
                << SettingsWriteError::TextTooLong(name, definition->maxTextBytes).Text() << "\n";
            return std::nullopt;
        }
        checked.text = value;
    } else if (!ParseNumber(value, *definition, checked.number)) {
        err << "sorvane-cli: " << definition->name << " takes a number " << RangeText(*definition)
            << "\n";
        return std::nullopt;
    }
    return checked;
}

}  // namespace sorvane::cli
