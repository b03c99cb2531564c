#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/RegistryDocument.h"
#include "settings/SettingsWriteError.h"
#include "settings/ValueRow.h"

namespace sorvane {

// The data bytes of a text value (up to its first zero byte, with a terminating zero) and of a
// DWORD value (four bytes, least significant first), as they are stored.
std::string StoredText(const std::string& text);
std::string StoredDword(uint32_t number);

// The values of one key as they stood when the snapshot was taken (SettingsStore::Snapshot):
// any number of reads from one load of the settings file, each giving exactly what the store's
// read of the same name gave at that moment (defaults, kinds, size limits). The store's own reads
// are made through a snapshot each.
class SettingsSnapshot {
public:
    // key: the key at keyPath as loaded, or nullptr when it is missing.
    SettingsSnapshot(std::string keyPath, const RegistryKey* key);

    // The longest text a value of that key holds.
    static size_t TextLimit(const std::string& keyPath, const std::string& name);

    std::string ReadString(const std::string& name, const std::string& defaultText) const;
    uint32_t ReadDword(const std::string& name, uint32_t defaultNumber) const;
    uint32_t QueryValueType(const std::string& name) const;
    int CountValues() const;
    bool ReadValueRows(std::vector<ValueRow>& rows) const;

    // Lays a value over the snapshot, as the store would write it, without storing it anywhere:
    // a one-off value of a single run. False, with error set, for a text the store would refuse.
    bool SetString(const std::string& name, const std::string& text, SettingsWriteError& error);
    void SetDword(const std::string& name, uint32_t number);

private:
    const RegistryValue* FindValue(const std::string& name) const;

    std::string keyPath_;
    std::optional<RegistryKey> key_;
};

}  // namespace sorvane
