/*
 * Wraps the settings file and a current key path. Every read builds a fresh SettingsSnapshot from
 * a new load of the file. Every write goes through EditValues, which runs the change inside the
 * file's locked update and turns a refusal into lastWriteError_. SetKey and every write reset
 * lastWriteError_, except a too-long text, which is refused before the file is touched.
 */
#include "settings/SettingsStore.h"

namespace sorvane {

// Values standing before any readable key line belong to the application key: it is the first
// key of the file, so they are what remains of it when its key line was damaged.
SettingsStore::SettingsStore() : registry_(RegistryFile::DefaultPath(), kApplicationKey) {
    // The result is not checked: if creating the key fails, keyPath_ stays empty and
    // lastWriteError_ holds the file failure.
    SetKey(kApplicationKey, KeyCreation::CreateIfMissing);
}

SettingsStore::~SettingsStore() { keyPath_.clear(); }

bool SettingsStore::SetKey(const std::string& path, KeyCreation creation) {
    lastWriteError_ = {};
    // An empty path selects the root key without touching the file, so this case always succeeds.
    if (path.empty()) {
        keyPath_.clear();
        return true;
    }
    bool exists = registry_.Load().document.FindKey(path) != nullptr;
    if (!exists && creation == KeyCreation::CreateIfMissing) {
        // The lambda always asks to store, so false here can only mean the file could not be
        // updated.
        exists = registry_.Update([&](RegistryDocument& document) {
            document.CreateKey(path);
            return true;
        });
        if (!exists) lastWriteError_ = SettingsWriteError::File(registry_.LastFailure());
    }
    // On failure keyPath_ keeps whatever key was selected before.
    if (!exists) return false;
    keyPath_ = path;
    return true;
}

SettingsSnapshot SettingsStore::Snapshot() const {
    // FindKey may give nullptr for a missing key; the snapshot then holds no values and every read
    // returns its default.
    return SettingsSnapshot(keyPath_, registry_.Load().document.FindKey(keyPath_));
}

std::string SettingsStore::ReadString(const std::string& name,
                                      const std::string& defaultText) const {
    return Snapshot().ReadString(name, defaultText);
}

uint32_t SettingsStore::ReadDword(const std::string& name, uint32_t defaultNumber) const {
    return Snapshot().ReadDword(name, defaultNumber);
}

uint32_t SettingsStore::QueryValueType(const std::string& name) const {
    return Snapshot().QueryValueType(name);
}

int SettingsStore::CountValues() const { return Snapshot().CountValues(); }

bool SettingsStore::ReadValueRows(std::vector<ValueRow>& rows) const {
    return Snapshot().ReadValueRows(rows);
}

bool SettingsStore::EditValues(const std::function<bool(RegistryKey&)>& edit) {
    lastWriteError_ = {};
    bool keyMissing = false;
    // keyMissing is recorded inside the lambda because a false from Update cannot tell a missing
    // key from a refused edit.
    bool written = registry_.Update([&](RegistryDocument& document) {
        RegistryKey* key = document.FindKey(keyPath_);
        // Only the root key exists without being created.
        if (!key && !keyPath_.empty()) {
            keyMissing = true;
            return false;
        }
        return edit(key ? *key : document.CreateKey(keyPath_));
    });
    // A missing key is reported first. An error the edit set itself, such as ValueMissing, stays
    // unless the file also failed.
    if (keyMissing)
        lastWriteError_ = SettingsWriteError::KeyMissing(keyPath_);
    else if (registry_.LastFailure())
        lastWriteError_ = SettingsWriteError::File(registry_.LastFailure());
    return written;
}

bool SettingsStore::WriteString(const std::string& name, const std::string& text) {
    // The length is checked before any lock or load, so a refused text leaves the file untouched.
    size_t limit = SettingsSnapshot::TextLimit(keyPath_, name);
    if (text.size() > limit) {
        lastWriteError_ = SettingsWriteError::TextTooLong(name, limit);
        return false;
    }
    return EditValues([&](RegistryKey& key) {
        // StoredText cuts at the first zero byte and adds a terminator, so "abc" is stored as four
        // bytes.
        key.SetValue({name, kRegSz, StoredText(text)});
        return true;
    });
}

bool SettingsStore::WriteDword(const std::string& name, uint32_t number) {
    return EditValues([&](RegistryKey& key) {
        // Stored as four binary bytes, least significant first; ReadDword ignores the type, so it
        // reads this back.
        key.SetValue({name, kRegBinary, StoredDword(number)});
        return true;
    });
}

bool SettingsStore::DeleteValue(const std::string& name) {
    return EditValues([&](RegistryKey& key) {
        // A missing value makes the edit answer false, so nothing is written and the caller sees
        // ValueMissing.
        if (key.RemoveValue(name)) return true;
        lastWriteError_ = SettingsWriteError::ValueMissing(name);
        return false;
    });
}

}  // namespace sorvane
