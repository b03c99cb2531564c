/*
 * Turns text bytes into UTF-8 by their byte-order mark. UTF-16 in either byte order is decoded
 * unit by unit through AppendUtf8, a UTF-8 mark is cut off, and unmarked bytes are copied
 * unchanged.
 */
#include "platform/TextEncoding.h"

#include <cstdint>

#include "platform/ByteOrder.h"

namespace sorvane {
namespace {

constexpr char32_t kReplacementCharacter = 0xfffd;

// Encodes the code point in one to four bytes by its range; U+00E9 gives 0xc3 (0xc0 | 3), then
// 0xa9 (0x80 | 0x29).
void AppendUtf8(char32_t codePoint, std::string& text) {
    auto byte = [&](uint32_t bits) { text += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xc0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        byte(0xe0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3f));
        byte(0x80 | (codePoint & 0x3f));
    } else {
        byte(0xf0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3f));
        byte(0x80 | ((codePoint >> 6) & 0x3f));
        byte(0x80 | (codePoint & 0x3f));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

std::string Utf16AsUtf8(std::string_view bytes, ByteOrder order) {
    auto unitAt = [&](size_t i) {
        return static_cast<char16_t>(Read16(reinterpret_cast<const uint8_t*>(&bytes[i]), order));
    };
    std::string text;
    // One output byte per input byte is only a starting size, since units from U+0800 up take
    // three bytes for two.
    text.reserve(bytes.size());
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char16_t unit = unitAt(i);
        // A pair needs both units whole (i + 3 within the bytes); D83D then DE00 give 0x10000 +
        // (0x3d << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(unit) && i + 3 < bytes.size() && IsLowSurrogate(unitAt(i + 2))) {
            char16_t low = unitAt(i + 2);
            AppendUtf8(0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00), text);
            i += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(kReplacementCharacter, text);
        } else {
            AppendUtf8(unit, text);
        }
    }
    // An odd final byte, left over by the loop's two-byte step, becomes one replacement character.
    if (i < bytes.size()) AppendUtf8(kReplacementCharacter, text);
    return text;
}

}  // namespace

std::string TextAsUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xef\xbb\xbf")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xff\xfe")) return Utf16AsUtf8(bytes.substr(2), ByteOrder::LittleEndian);
    if (bytes.starts_with("\xfe\xff")) return Utf16AsUtf8(bytes.substr(2), ByteOrder::BigEndian);
    return std::string(bytes);
}

}  // namespace sorvane
