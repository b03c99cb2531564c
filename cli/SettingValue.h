#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "settings/SettingNames.h"

namespace sorvane::cli {

// A value given for a setting on the command line, by `set NAME VALUE` to store it or by
// `--set NAME=VALUE` for one run, checked the same way for both.
struct SettingValue {
    const SettingDefinition* definition = nullptr;
    std::string text;     // a text setting's value
    uint32_t number = 0;  // a number setting's four bytes (a negative one in two's complement)

    bool IsText() const { return definition->kind == SettingKind::Text; }
};

// The value for the setting `name`, checked as its kind and limits require: decimal digits
// only for a number, within its range; no more bytes than the setting holds for a text.
// Nothing, with the reason written to err, for an unknown name or a value it cannot take.
std::optional<SettingValue> ReadSettingValue(const std::string& name, const std::string& value,
                                             std::ostream& err);

// The setting called `name`; nullptr, with the reason written to err, for a name the table
// does not know.
const SettingDefinition* KnownSetting(const std::string& name, std::ostream& err);

}  // namespace sorvane::cli
