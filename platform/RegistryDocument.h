#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// Registry value types, with the codes the Windows registry gives them.
enum RegistryType : uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
};

struct RegistryValue {
    std::string name;
    uint32_t type = kRegNone;
    std::string data;  // the raw data bytes; a text value carries its terminating zero byte
};

struct RegistryKey {
    std::string path;  // below HKEY_CURRENT_USER, parts separated by backslashes; empty = the root
    std::vector<RegistryValue> values;

    RegistryValue* FindValue(std::string_view name);
    const RegistryValue* FindValue(std::string_view name) const;
};

// The keys below HKEY_CURRENT_USER in the registry's own text export syntax:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\TarnelTools\Sorvane]
//   "INPUT_DIRECTORY"="/home/me/Photos"
//   "FOLDER_CREATE_OPTION"=hex:03,00,00,00
//
// Reading is lenient: a line that cannot be understood is skipped, so a damaged file loses only
// what is damaged. Key paths compare without regard to letter case, as in the registry.
class RegistryDocument {
public:
    static RegistryDocument Parse(std::string_view text);
    std::string Serialize() const;

    RegistryKey* FindKey(std::string_view path);
    const RegistryKey* FindKey(std::string_view path) const;
    // The key of that path, created (empty) when missing.
    RegistryKey& CreateKey(std::string_view path);

private:
    std::vector<RegistryKey> keys_;
};

}  // namespace sorvane
