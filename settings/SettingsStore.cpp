#include "settings/SettingsStore.h"

#include <algorithm>
#include <optional>

#include "settings/SettingNames.h"

namespace sorvane {
namespace {

// What a registry read gives with a buffer of 255 bytes: the data when it fits, else nothing.
constexpr size_t kReadBufferBytes = 255;

std::string TextUpToZero(const std::string& data) { return data.substr(0, data.find('\0')); }

std::string AsDwordData(uint32_t number) {
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((number >> (8 * i)) & 0xff);
    return data;
}

}  // namespace

SettingsStore::SettingsStore() { SetKey(kApplicationKey, true); }

SettingsStore::~SettingsStore() { keyPath_.clear(); }

bool SettingsStore::SetKey(const std::string& path, bool create) {
    if (path.empty()) {
        keyPath_.clear();
        return true;
    }
    bool exists = registry_.Load().FindKey(path) != nullptr;
    if (!exists && create) {
        exists = registry_.Update([&](RegistryDocument& document) {
            document.CreateKey(path);
            return true;
        });
    }
    if (!exists) return false;
    keyPath_ = path;
    return true;
}

std::optional<RegistryValue> SettingsStore::FindValue(const std::string& name) const {
    RegistryDocument document = registry_.Load();
    const RegistryKey* key = document.FindKey(keyPath_);
    const RegistryValue* value = key ? key->FindValue(name) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

bool SettingsStore::StoreValue(RegistryValue value) {
    return registry_.Update([&](RegistryDocument& document) {
        RegistryKey* key = document.FindKey(keyPath_);
        // Only the root key exists without being created.
        if (!key && !keyPath_.empty()) return false;
        if (!key) key = &document.CreateKey(keyPath_);
        if (RegistryValue* existing = key->FindValue(value.name))
            *existing = std::move(value);
        else
            key->values.push_back(std::move(value));
        return true;
    });
}

uint32_t SettingsStore::QueryValueType(const std::string& name) const {
    std::optional<RegistryValue> value = FindValue(name);
    return value ? value->type : kRegNone;
}

std::string SettingsStore::ReadString(const std::string& name,
                                      const std::string& defaultText) const {
    std::optional<RegistryValue> value = FindValue(name);
    if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) return defaultText;
    if (value->data.size() > TextLimit(name) + 1) return defaultText;
    return TextUpToZero(value->data);
}

uint32_t SettingsStore::ReadDword(const std::string& name, uint32_t defaultNumber) const {
    std::optional<RegistryValue> value = FindValue(name);
    // The type is not checked, so a REG_DWORD written by another tool reads the same; data that
    // is not exactly four bytes does not fill the number and reads as the default.
    if (!value || value->data.size() != 4) return defaultNumber;
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value->data[i]);
    return number;
}

bool SettingsStore::WriteString(const std::string& name, const std::string& text) {
    if (text.size() > TextLimit(name)) return false;
    return StoreValue({name, kRegSz, TextUpToZero(text) + '\0'});
}

bool SettingsStore::WriteDword(const std::string& name, uint32_t number) {
    return StoreValue({name, kRegBinary, AsDwordData(number)});
}

bool SettingsStore::DeleteValue(const std::string& name) {
    return registry_.Update([&](RegistryDocument& document) {
        RegistryKey* key = document.FindKey(keyPath_);
        if (!key) return false;
        auto found = std::find_if(key->values.begin(), key->values.end(),
                                  [&](const RegistryValue& value) { return value.name == name; });
        if (found == key->values.end()) return false;
        key->values.erase(found);
        return true;
    });
}

// The folder paths of the application key may be as long as a path; every other text, and every
// value of the rule key, holds what a 255-byte registry buffer holds.
size_t SettingsStore::TextLimit(const std::string& name) const {
    return keyPath_ == kApplicationKey ? MaxTextBytes(name) : kMaxTextBytes;
}

int SettingsStore::CountValues() const {
    RegistryDocument document = registry_.Load();
    const RegistryKey* key = document.FindKey(keyPath_);
    if (!key && !keyPath_.empty()) return -1;
    return key ? static_cast<int>(key->values.size()) : 0;
}

bool SettingsStore::ReadValueRows(std::vector<ValueRow>& rows) const {
    RegistryDocument document = registry_.Load();
    const RegistryKey* key = document.FindKey(keyPath_);
    if (!key && !keyPath_.empty()) return false;
    size_t firstNew = rows.size();
    if (key) {
        for (const RegistryValue& value : key->values) {
            // Names and data are read into 255-byte buffers; a value that does not fit stops
            // the reading, and what was read so far stays unsorted.
            if (value.name.size() >= kReadBufferBytes || value.data.size() > kReadBufferBytes)
                return false;
            size_t indexLength = std::min<size_t>(4, value.name.size());
            rows.push_back({value.name.substr(0, indexLength), value.name.substr(indexLength),
                            TextUpToZero(value.data)});
        }
    }
    // Byte order of the four-digit indexes is their numeric order.
    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(firstNew), rows.end(),
              [](const ValueRow& a, const ValueRow& b) { return a.index < b.index; });
    return true;
}

}  // namespace sorvane
