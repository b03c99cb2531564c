#include "cli/SettingValue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string_view>

#include "settings/SettingsWriteError.h"

namespace sorvane::cli {
namespace {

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
    SettingValue checked{definition, {}, 0};
    if (definition->kind == SettingKind::Text) {
        if (value.size() > definition->maxTextBytes) {
            err << "sorvane-cli: "
                << SettingsWriteError::TextTooLong(name, definition->maxTextBytes).Text() << "\n";
            return std::nullopt;
        }
        checked.text = value;
    } else if (!ParseNumber(value, definition->kind, checked.number)) {
        err << "sorvane-cli: " << definition->name << " takes a number "
            << NumberRange(definition->kind) << "\n";
        return std::nullopt;
    }
    return checked;
}

}  // namespace sorvane::cli
