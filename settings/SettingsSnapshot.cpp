#include "settings/SettingsSnapshot.h"

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {

std::string StoredText(const std::string& text) { return text.substr(0, text.find('\0')) + '\0'; }

std::string StoredDword(uint32_t number) {
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xff);
    return data;
}

SettingsSnapshot::SettingsSnapshot(std::string keyPath, const RegistryKey* key)
    : keyPath_(std::move(keyPath)) {
    if (key) key_ = *key;
}

// The folder paths of the application key may be as long as a path; every other text, and every
// value of the rule key, holds what a 255-byte registry buffer holds.
size_t SettingsSnapshot::TextLimit(const std::string& keyPath, const std::string& name) {
    return keyPath == SettingsStore::kApplicationKey ? MaxTextBytes(name) : kMaxTextBytes;
}

const RegistryValue* SettingsSnapshot::FindValue(const std::string& name) const {
    return key_ ? key_->FindValue(name) : nullptr;
}

uint32_t SettingsSnapshot::QueryValueType(const std::string& name) const {
    const RegistryValue* value = FindValue(name);
    return value ? value->type : kRegNone;
}

std::string SettingsSnapshot::ReadString(const std::string& name,
                                         const std::string& defaultText) const {
    const RegistryValue* value = FindValue(name);
    if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) return defaultText;
    if (value->data.size() > TextLimit(keyPath_, name) + 1) return defaultText;
    return value->data.substr(0, value->data.find('\0'));
}

uint32_t SettingsSnapshot::ReadDword(const std::string& name, uint32_t defaultNumber) const {
    const RegistryValue* value = FindValue(name);
    // The type is not checked, so a REG_DWORD written by another tool reads the same; data that
    // is not exactly four bytes does not fill the number and reads as the default.
    if (!value || value->data.size() != 4) return defaultNumber;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value->data[i]);
    return number;
}

int SettingsSnapshot::CountValues() const {
    if (!key_) return keyPath_.empty() ? 0 : -1;
    return static_cast<int>(key_->values.size());
}

bool SettingsSnapshot::SetString(const std::string& name, const std::string& text,
                                 SettingsWriteError& error) {
    const size_t limit = TextLimit(keyPath_, name);
    if (text.size() > limit) {
        error = SettingsWriteError::TextTooLong(name, limit);
        return false;
    }
    if (!key_) key_.emplace();
    key_->SetValue({name, kRegSz, StoredText(text)});
    return true;
}

void SettingsSnapshot::SetDword(const std::string& name, uint32_t number) {
    if (!key_) key_.emplace();
    key_->SetValue({name, kRegBinary, StoredDword(number)});
}

bool SettingsSnapshot::ReadValueRows(std::vector<ValueRow>& rows) const {
    if (!key_) return keyPath_.empty();
    return AppendValueRows(*key_, rows);
}

}  // namespace sorvane
