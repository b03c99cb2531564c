#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/RegistryFile.h"
#include "settings/SettingsSnapshot.h"
#include "settings/SettingsWriteError.h"
#include "settings/ValueRow.h"

namespace sorvane {

// Whether SetKey makes a key that is not there yet.
enum class KeyCreation { OpenExisting, CreateIfMissing };

// Short-lived access to the per-user settings key. Every operation opens the key anew, so any
// number of stores may exist at once and all see the same data; nothing is cached. A write that
// stores nothing returns false, and LastWriteError() tells why.
class SettingsStore {
public:
    static constexpr const char* kApplicationKey = "Software\\TarnelTools\\Sorvane";
    static constexpr const char* kRuleKey = "Software\\TarnelTools\\Sorvane\\Regex";

    // Points at the application key, creating it when missing.
    SettingsStore();
    ~SettingsStore();

    bool SetKey(const std::string& path, KeyCreation creation);
    const std::string& KeyPath() const { return keyPath_; }

    // The current key as it is now, for many reads from one load of the file.
    SettingsSnapshot Snapshot() const;

    std::string ReadString(const std::string& name, const std::string& defaultText) const;
    uint32_t ReadDword(const std::string& name, uint32_t defaultNumber) const;
    bool WriteString(const std::string& name, const std::string& text);
    bool WriteDword(const std::string& name, uint32_t number);
    bool DeleteValue(const std::string& name);
    uint32_t QueryValueType(const std::string& name) const;
    int CountValues() const;
    bool ReadValueRows(std::vector<ValueRow>& rows) const;

    // Changes several values of the current key at once, in one locked read-modify-replace of the
    // file, so that the change happens wholly or not at all: edit gets the key as stored at that
    // moment and answers whether to store what it made of it.
    bool EditValues(const std::function<bool(RegistryKey&)>& edit);

    // Why the last write (or SetKey that had to create) stored nothing; empty after a success.
    const SettingsWriteError& LastWriteError() const { return lastWriteError_; }

private:
    RegistryFile registry_;
    std::string keyPath_;
    SettingsWriteError lastWriteError_;
};

}  // namespace sorvane
