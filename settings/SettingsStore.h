#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/RegistryFile.h"
#include "settings/ValueRow.h"

namespace sorvane {

// Short-lived access to the per-user settings key. Every operation opens the key anew, so any
// number of stores may exist at once and all see the same data; nothing is cached.
class SettingsStore {
public:
    static constexpr const char* kApplicationKey = "Software\\TarnelTools\\Sorvane";
    static constexpr const char* kRuleKey = "Software\\TarnelTools\\Sorvane\\Regex";
    // Longest pattern a rule value name can carry. Text limits are those of the settings table
    // (MaxTextBytes): 254 bytes, a folder path up to this platform's path limit.
    static constexpr size_t kMaxPatternBytes = 250;

    // Points at the application key, creating it when missing.
    SettingsStore();
    ~SettingsStore();

    bool SetKey(const std::string& path, bool create);
    const std::string& KeyPath() const { return keyPath_; }

    std::string ReadString(const std::string& name, const std::string& defaultText) const;
    uint32_t ReadDword(const std::string& name, uint32_t defaultNumber) const;
    bool WriteString(const std::string& name, const std::string& text);
    bool WriteDword(const std::string& name, uint32_t number);
    bool DeleteValue(const std::string& name);
    uint32_t QueryValueType(const std::string& name) const;
    int CountValues() const;
    bool ReadValueRows(std::vector<ValueRow>& rows) const;

private:
    std::optional<RegistryValue> FindValue(const std::string& name) const;
    size_t TextLimit(const std::string& name) const;
    bool StoreValue(RegistryValue value);

    RegistryFile registry_;
    std::string keyPath_;
};

}  // namespace sorvane
