/*
 * Reads and writes registry export text, keeping only the keys under HKEY_CURRENT_USER. Parse
 * passes the bytes through TextAsUtf8 and joins continued hex lines. It then walks the logical
 * lines: a key line chooses the key that later value lines go into, values under other roots are
 * dropped, and each line's length is counted as kept or dropped. Serialize writes the kept keys
 * back as REGEDIT4 text, in the order the keys were first met. Values use the quoted, dword or hex
 * forms that Parse reads back.
 */
#include "platform/RegistryDocument.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/AsciiText.h"
#include "platform/TextEncoding.h"

namespace sorvane {
namespace {

// The only header Serialize writes. Parse and StartsWithHeader accept this one or kUnicodeHeader,
// compared exactly once trailing blanks are trimmed.
constexpr std::string_view kHeader = "REGEDIT4";
// The first line of the registry editor's Unicode exports.
constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
// Every root of the registry. Keys of the others are not ours, and their values are not read.
constexpr std::string_view kAllRootNames[] = {
    kRootName,
    "HKEY_CLASSES_ROOT",
    "HKEY_LOCAL_MACHINE",
    "HKEY_USERS",
    "HKEY_CURRENT_CONFIG",
    "HKEY_DYN_DATA",
    "HKEY_PERFORMANCE_DATA",
};

// Quoted names and texts escape the backslash, the quote and control bytes; every other byte,
// UTF-8 or not, stands as it is.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> Unquote(std::string_view text, size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    std::string result;
    // Running out of text before the closing quote falls through to the final nullopt, so an
    // unterminated text is refused.
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '"') {
            ++pos;
            return result;
        }
        if (c != '\\') {
            result += c;
            continue;
        }
        // A backslash as the last character has nothing after it to escape.
        if (++pos >= text.size()) return std::nullopt;
        char escaped = text[pos];
        if (escaped == '\\' || escaped == '"') {
            result += escaped;
        } else if (escaped == 'x' && pos + 2 < text.size() && HexDigit(text[pos + 1]) >= 0 &&
                   HexDigit(text[pos + 2]) >= 0) {
            result += static_cast<char>(HexDigit(text[pos + 1]) * 16 + HexDigit(text[pos + 2]));
            // This moves pos onto the second digit, and the loop's ++pos then steps past it.
            pos += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Lower-case pairs joined by commas: bytes 0x01 0xab give "01,ab", and empty data gives "".
std::string HexBytes(std::string_view data) {
    std::string hex;
    for (size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        if (i > 0) hex += ',';
        hex += byte;
    }
    return hex;
}

std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string data;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos >= text.size()) break;
        // A single digit left at the end is refused here. A byte is always exactly two digits, so
        // "0 1" fails as well.
        if (pos + 2 > text.size()) return std::nullopt;
        int high = HexDigit(text[pos]), low = HexDigit(text[pos + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        data += static_cast<char>(high * 16 + low);
        pos += 2;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        // After each pair, blanks may follow, then a comma is required unless the text ends. For
        // example, "01 , 02" reads two bytes, "01 02" is refused, and a trailing comma as in "01,"
        // is accepted.
        if (pos < text.size()) {
            if (text[pos] != ',') return std::nullopt;
            ++pos;
        }
    }
    return data;
}

std::string SerializeData(const RegistryValue& value) {
    const std::string& data = value.data;
    // A REG_SZ is written as quoted text only when its single zero byte is the last one, as in
    // "ab\0". Data with no zero at the end, or with a zero inside, falls through to the hex(type)
    // form, so no byte is lost.
    bool plainText = value.type == kRegSz && !data.empty() && data.back() == '\0' &&
                     data.find('\0') == data.size() - 1;
    if (plainText) return Quote(std::string_view(data).substr(0, data.size() - 1));
    if (value.type == kRegDword && data.size() == 4) {
        uint32_t number = 0;
        // The four bytes are read least significant first: data 78 56 34 12 gives 0x12345678,
        // written as "dword:12345678". A DWORD of any other length falls through to hex(type).
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(data[i]);
        char dword[16];
        std::snprintf(dword, sizeof dword, "dword:%08x", number);
        return dword;
    }
    if (value.type == kRegBinary) return "hex:" + HexBytes(data);
    char prefix[24];
    // The 24 bytes hold "hex(", up to eight hex digits, "):" and the closing zero.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    return prefix + HexBytes(data);
}

std::optional<RegistryValue> ParseValueData(std::string_view text) {
    RegistryValue value;
    if (!text.empty() && text[0] == '"') {
        size_t pos = 0;
        std::optional<std::string> unquoted = Unquote(text, pos);
        // The quoted text must fill all of the data text. The zero appended after it restores the
        // terminator that SerializeData strips.
        if (!unquoted || pos != text.size()) return std::nullopt;
        value.type = kRegSz;
        value.data = *unquoted + '\0';
        return value;
    }
    if (text.substr(0, 6) == "dword:") {
        std::string_view digits = text.substr(6);
        // Exactly eight digits are read, and their bytes are stored least significant first, the
        // same layout SerializeData reads.
        if (digits.size() != 8) return std::nullopt;
        uint32_t number = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        value.type = kRegDword;
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xff);
        return value;
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kind = text.substr(0, colon);
    if (kind == "hex") {
        value.type = kRegBinary;
    } else if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
        uint32_t type = 0;
        for (char c : kind.substr(4, kind.size() - 5)) {
            // The type is refused before a digit that would push it past 32 bits. For example, at
            // the ninth digit of "hex(100000000)" the type is already 0x10000000.
            if (HexDigit(c) < 0 || type > 0x0fffffff) return std::nullopt;
            type = type * 16 + static_cast<uint32_t>(HexDigit(c));
        }
        value.type = type;
    } else {
        return std::nullopt;
    }
    std::optional<std::string> data = ParseHexBytes(text.substr(colon + 1));
    if (!data) return std::nullopt;
    value.data = std::move(*data);
    return value;
}

std::optional<RegistryValue> ParseValueLine(std::string_view line) {
    std::string name;
    size_t pos = 0;
    // Parse calls this only with a line that starts with '"' or '@', so line[0] exists. "@" is the
    // unnamed value. A quoted "" name is also empty, so Serialize writes it back as "@".
    if (line[0] == '@') {
        pos = 1;
    } else {
        std::optional<std::string> unquoted = Unquote(line, pos);
        if (!unquoted) return std::nullopt;
        name = std::move(*unquoted);
    }
    // The '=' must follow the name directly: a blank before it makes the line unreadable.
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    std::optional<RegistryValue> value = ParseValueData(line.substr(pos + 1));
    if (!value) return std::nullopt;
    value->name = std::move(name);
    return value;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return EqualIgnoringAsciiCase(text.substr(0, start.size()), start);
}

// The path below root that a key line's text names, or nothing when it names another root.
std::optional<std::string_view> PathBelow(std::string_view keyName, std::string_view root) {
    // The root is compared ignoring case, so "hkey_current_user\Software" gives "Software".
    // "HKEY_CURRENT_USERX" gives nothing, because a root whose name merely starts another name is
    // not taken for it.
    if (!StartsWithIgnoringCase(keyName, root)) return std::nullopt;
    std::string_view rest = keyName.substr(root.size());
    if (rest.empty()) return rest;
    if (rest[0] != '\\') return std::nullopt;
    return rest.substr(1);
}

// A whole key line: "[", a root of the registry, optionally a backslash and a path, "]".
struct KeyLine {
    bool ours = false;  // a key under HKEY_CURRENT_USER
    std::string path;   // its path below HKEY_CURRENT_USER
};

// The key a line names, or nothing when it is not a whole key line (then it is a damaged line).
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    // A key line needs its brackets at both ends once trailing blanks are trimmed; otherwise Parse
    // keeps the key that was already chosen.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    std::string_view keyName = line.substr(1, line.size() - 2);
    if (std::optional<std::string_view> path = PathBelow(keyName, kRootName))
        return KeyLine{true, std::string(*path)};
    // A leading minus is the registry editor's way of deleting a key: not one to read either.
    if (keyName.starts_with('-')) keyName.remove_prefix(1);
    for (std::string_view root : kAllRootNames)
        if (PathBelow(keyName, root)) return KeyLine{false, {}};
    return std::nullopt;
}

// Splits into logical lines: a line that ends in a backslash after hex data goes on in the next.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    size_t start = 0;
    // The "<=" lets a text ending in "\n" yield a final empty line, which Parse then skips.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line continues only when it ends in a backslash, has a colon, and has no '="'. So
        // '"v"=hex:01,\' followed by '  02' joins into '"v"=hex:01,  02', while a quoted text
        // value ending in a backslash is left whole.
        bool continues = !line.empty() && line.back() == '\\' && line.find(":") != line.npos &&
                         line.find("=\"") == line.npos;
        current += continues ? line.substr(0, line.size() - 1) : line;
        if (!continues) {
            lines.push_back(std::move(current));
            current.clear();
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // If the text ends inside a continued line, its last part is still kept.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// A name that occurs twice keeps its first place and its last data, as if each line were stored
// over the one before. In one pass: a rule key may hold thousands of values.
void KeepOneValueOfEachName(std::vector<RegistryValue>& values) {
    std::unordered_map<std::string, size_t> placeOfName;
    std::vector<RegistryValue> kept;
    kept.reserve(values.size());
    for (RegistryValue& value : values) {
        // try_emplace keeps the first index, and later lines overwrite the type and data there.
        // For example, a=1, b=2, a=3 becomes a=3, b=2, in that order.
        auto [place, isNew] = placeOfName.try_emplace(value.name, kept.size());
        if (isNew) {
            kept.push_back(std::move(value));
        } else {
            kept[place->second].type = value.type;
            kept[place->second].data = std::move(value.data);
        }
    }
    values = std::move(kept);
}

}  // namespace

// Names are compared exactly, case included, unlike key paths in FindKey.
RegistryValue* RegistryKey::FindValue(std::string_view name) {
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const RegistryValue& value) { return value.name == name; });
    return found == values.end() ? nullptr : &*found;
}

const RegistryValue* RegistryKey::FindValue(std::string_view name) const {
    return const_cast<RegistryKey*>(this)->FindValue(name);
}

// An existing name is replaced where it stands, keeping the order of values; a new name goes at
// the end.
void RegistryKey::SetValue(RegistryValue value) {
    if (RegistryValue* existing = FindValue(value.name))
        *existing = std::move(value);
    else
        values.push_back(std::move(value));
}

bool RegistryKey::RemoveValue(std::string_view name) {
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const RegistryValue& value) { return value.name == name; });
    if (found == values.end()) return false;
    // Only the first value with that name goes. After Parse, names are unique within a key.
    values.erase(found);
    return true;
}

RegistryDocument RegistryDocument::Parse(std::string_view bytes,
                                         std::optional<std::string_view> homeKey) {
    RegistryDocument document;
    // The key that values belong to: a key of the document, another root's (not kept), or none
    // before the first readable key line.
    std::optional<size_t> section;
    // Once another root's key line has been seen, values are dropped instead of going to homeKey,
    // until a line of our root comes.
    bool inOtherRoot = false;
    auto takeIn = [&](const std::string& line, bool kept) {
        (kept ? document.coverage_.keptBytes : document.coverage_.droppedBytes) += line.size() + 1;
    };
    for (const std::string& rawLine : LogicalLines(TextAsUtf8(bytes))) {
        std::string_view line = WithoutTrailingBlanks(rawLine);
        if (line.empty()) continue;
        if (line == kHeader || line == kUnicodeHeader) {
            takeIn(rawLine, true);
        } else if (line[0] == '[') {
            std::optional<KeyLine> key = ParseKeyLine(line);
            // A line that starts with '[' but cannot be read leaves section and inOtherRoot as
            // they were. The values after it still go to the key chosen before.
            if (key) {
                inOtherRoot = !key->ours;
                section = key->ours ? std::optional(document.KeyIndex(key->path)) : std::nullopt;
            }
            takeIn(rawLine, key && key->ours);
        } else if (line[0] == '"' || line[0] == '@') {
            std::optional<RegistryValue> value = ParseValueLine(line);
            // Readable values before any key line go into homeKey, which is made at the first such
            // value. A file of only '"a"="b"' lines thus fills homeKey. Without homeKey, those
            // values are dropped.
            if (value && !section && !inOtherRoot && homeKey) section = document.KeyIndex(*homeKey);
            bool kept = value && section;
            if (kept) document.keys_[*section].values.push_back(std::move(*value));
            takeIn(rawLine, kept);
        } else {
            takeIn(rawLine, false);  // a comment, or a line that cannot be read
        }
    }
    // Duplicates are settled only after every line, because KeyIndex sends a key that appears in
    // several sections into one RegistryKey.
    for (RegistryKey& key : document.keys_) KeepOneValueOfEachName(key.values);
    return document;
}

bool RegistryDocument::StartsWithHeader(std::string_view bytes) {
    // Only a prefix is read: room for the longer header plus four more characters, all at two
    // bytes each.
    const std::string text = TextAsUtf8(bytes.substr(0, 2 * (kUnicodeHeader.size() + 4)));
    const std::string_view firstLine =
        WithoutTrailingBlanks(std::string_view(text).substr(0, text.find('\n')));
    return firstLine == kHeader || firstLine == kUnicodeHeader;
}

std::string RegistryDocument::Serialize() const {
    // The REGEDIT4 header is always written, even when the text was read from a Unicode export.
    std::string text(kHeader);
    text += "\n";
    for (const RegistryKey& key : keys_) {
        text += "\n[";
        text += kRootName;
        // A key with an empty path is the root itself, written as [HKEY_CURRENT_USER].
        if (!key.path.empty()) text += "\\" + key.path;
        text += "]\n";
        for (const RegistryValue& value : key.values) {
            text += value.name.empty() ? "@" : Quote(value.name);
            text += "=" + SerializeData(value) + "\n";
        }
    }
    return text;
}

RegistryKey* RegistryDocument::FindKey(std::string_view path) {
    auto found = std::find_if(keys_.begin(), keys_.end(), [&](const RegistryKey& key) {
        // Paths are compared ignoring ASCII case, so "software\x" finds the key first stored as
        // "Software\X", and that spelling is kept.
        return EqualIgnoringAsciiCase(key.path, path);
    });
    return found == keys_.end() ? nullptr : &*found;
}

const RegistryKey* RegistryDocument::FindKey(std::string_view path) const {
    return const_cast<RegistryDocument*>(this)->FindKey(path);
}

// The reference lasts only until the next key is added, because keys_ may then grow and move.
RegistryKey& RegistryDocument::CreateKey(std::string_view path) { return keys_[KeyIndex(path)]; }

size_t RegistryDocument::KeyIndex(std::string_view path) {
    // The index is the found key's distance from the start of keys_.
    if (RegistryKey* existing = FindKey(path)) return static_cast<size_t>(existing - keys_.data());
    keys_.push_back(RegistryKey{std::string(path), {}});
    return keys_.size() - 1;
}

}  // namespace sorvane
