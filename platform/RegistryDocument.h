#pragma once

#include <cstdint>
#include <optional>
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
    // Stores the value, replacing one of the same name.
    void SetValue(RegistryValue value);
    // Removes the value of that name; false when there was none.
    bool RemoveValue(std::string_view name);
};

// How much of the text a document was parsed from it holds, in bytes of lines: what a rewrite
// keeps, and what it would lose (damaged lines, comments, keys outside HKEY_CURRENT_USER).
struct TextCoverage {
    size_t keptBytes = 0;
    size_t droppedBytes = 0;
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
// what is damaged. A key line is one only when it is whole ("[" to "]"); a damaged one is skipped
// like any other line, and the values after it stay in the key before it. Values that stand before
// any readable key line (the file's first key line is damaged) belong to homeKey when one is
// named. UTF-16 text with a byte-order mark is decoded first. Key paths compare without regard to
// letter case, as in the registry.
class RegistryDocument {
public:
    static RegistryDocument Parse(std::string_view text,
                                  std::optional<std::string_view> homeKey = std::nullopt);
    // True when the file's bytes begin with the header line of a registry export: REGEDIT4, or
    // the first line of the registry editor's UTF-16 exports (its byte-order mark decoded).
    static bool StartsWithHeader(std::string_view bytes);
    std::string Serialize() const;
    // What this document holds of the text it was parsed from (nothing for a new document).
    const TextCoverage& Coverage() const { return coverage_; }

    RegistryKey* FindKey(std::string_view path);
    const RegistryKey* FindKey(std::string_view path) const;
    // The key of that path, created (empty) when missing.
    RegistryKey& CreateKey(std::string_view path);

private:
    // The position of the key of that path in keys_, created when missing. Positions, unlike
    // pointers, stay valid while keys are added.
    size_t KeyIndex(std::string_view path);

    std::vector<RegistryKey> keys_;
    TextCoverage coverage_;
};

}  // namespace sorvane
