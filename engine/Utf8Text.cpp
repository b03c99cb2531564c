/*
 * Converts between UTF-8 bytes and wide strings holding one code point per wchar_t, in a strict
 * mode that refuses malformed input and a lossless mode that keeps every stray byte. DecodeOne
 * checks one character; Decode walks the text with it and either stops or escapes a byte it
 * rejects, and EncodeUtf8 reverses both forms by turning escaped code points back into their raw
 * byte before ordinary encoding.
 */
#include "engine/Utf8Text.h"

namespace sorvane {
namespace {

// Only bytes of 0x80 and above can be rejected (a lower byte always decodes alone), so the escapes
// stay in this range: stray byte 0xE9 becomes U+DCE9.
constexpr char32_t kEscapedByteBase = 0xDC00;  // U+DC80 to U+DCFF stand for bytes 0x80 to 0xFF

// The character that starts at text[at]: its code point and its length in bytes, or length 0
// when the bytes there are not a well-formed character.
struct Decoded {
    char32_t codePoint = 0;
    size_t length = 0;
};

Decoded DecodeOne(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length;
    char32_t codePoint, smallest;
    // Worked case "é" as C3 A9: C3 & 0xE0 is 0xC0, so length 2 and start 0x03, then (0x03 << 6) |
    // 0x29 gives 0xE9, above the smallest 0x80 and kept.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above starts no character.
        return {};
    }
    // A character cut off by the text's end is refused before any byte past it is read.
    if (text.size() - at < length) return {};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsUtf8Continuation(text[at + i])) return {};
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The smallest bound refuses overlong forms such as C0 80; refusing surrogates also keeps
    // strictly decoded text out of the escaped range.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
    return {codePoint, length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool IsEscapedByte(char32_t codePoint) {
    return codePoint >= kEscapedByteBase + 0x80 && codePoint <= kEscapedByteBase + 0xFF;
}

enum class InvalidBytes { Refused, Escaped };

// The code points of text; a byte that is not part of a well-formed character either ends the
// decoding with nothing or stands escaped as one code point.
std::optional<std::wstring> Decode(std::string_view text, InvalidBytes invalidBytes) {
    std::wstring decoded;
    // Each step adds one code point for at least one byte, so the byte count is an upper bound.
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Decoded character = DecodeOne(text, at);
        if (character.length > 0) {
            decoded += static_cast<wchar_t>(character.codePoint);
            at += character.length;
        } else if (invalidBytes == InvalidBytes::Escaped) {
            decoded +=
                static_cast<wchar_t>(kEscapedByteBase + static_cast<unsigned char>(text[at]));
            ++at;
        } else {
            return std::nullopt;
        }
    }
    return decoded;
}

}  // namespace

std::optional<std::wstring> DecodeUtf8(std::string_view text) {
    return Decode(text, InvalidBytes::Refused);
}

std::wstring DecodeUtf8Losslessly(std::string_view text) {
    // In the escaped mode every byte either decodes or is escaped, so Decode never gives nothing
    // here.
    return *Decode(text, InvalidBytes::Escaped);
}

std::string EncodeUtf8(std::wstring_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const wchar_t character : text) {
        const auto codePoint = static_cast<char32_t>(character);
        // Without this test U+DCE9 would be encoded as ED B3 A9 instead of the single byte E9.
        if (IsEscapedByte(codePoint))
            encoded += static_cast<char>(codePoint - kEscapedByteBase);
        else
            AppendUtf8(encoded, codePoint);
    }
    return encoded;
}

}  // namespace sorvane
