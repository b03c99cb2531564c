/*
 * Escapes text for a terminal. The bytes are decoded to wide characters, with bytes that are not
 * valid UTF-8 kept as U+DC80 to U+DCFF. Each character is then appended either as its UTF-8 or as
 * a C-style escape. TerminalSafeLines does this one line at a time, so only its line breaks stay
 * unescaped.
 */
#include "cli/TerminalText.h"

#include <cstdio>

#include "engine/Utf8Text.h"

namespace sorvane::cli {
namespace {

// DecodeUtf8Losslessly stands a byte B outside valid UTF-8 as the code point U+DC00 + B.
constexpr wchar_t kEscapedByteBase = 0xDC00;

// C0 controls below 0x20, DEL, and the C1 range U+0080 to U+009F.
bool IsControl(wchar_t character) {
    return character < 0x20 || character == 0x7F || (character >= 0x80 && character <= 0x9F);
}

void AppendHexBytes(std::string& out, std::string_view bytes) {
    for (const char byte : bytes) {
        char escaped[5];
        // Five chars fit the four of "\xHH" plus the terminator. The unsigned cast keeps bytes of
        // 0x80 and up from sign-extending, so 0xE9 prints as "\xe9".
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(byte));
        out += escaped;
    }
}

void AppendSafe(std::string& out, wchar_t character) {
    switch (character) {
        case L'\\': out += "\\\\"; return;
        case L'\t': out += "\\t"; return;
        case L'\n': out += "\\n"; return;
        case L'\r': out += "\\r"; return;
        default: break;
    }
    // Only bytes 0x80 to 0xFF can arrive escaped this way. Subtracting the base restores the raw
    // byte, e.g. U+DCE9 becomes "\xe9".
    if (character >= kEscapedByteBase + 0x80 && character <= kEscapedByteBase + 0xFF) {
        const char byte = static_cast<char>(character - kEscapedByteBase);
        AppendHexBytes(out, std::string_view(&byte, 1));
    } else if (IsControl(character)) {
        // A C1 control is escaped once for each UTF-8 byte, e.g. U+0085 becomes "\xc2\x85".
        AppendHexBytes(out, EncodeUtf8(std::wstring_view(&character, 1)));
    } else {
        out += EncodeUtf8(std::wstring_view(&character, 1));
    }
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (const wchar_t character : DecodeUtf8Losslessly(text)) AppendSafe(safe, character);
    return safe;
}

std::string TerminalSafeLines(std::string_view text) {
    std::string safe;
    size_t start = 0;
    // The <= lets an empty text, or one ending in '\n', yield a last empty line, so "a\n" stays
    // "a\n".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only a CR right before an LF is dropped, so "\r\n" becomes one "\n". Any other CR is
        // escaped as \r.
        if (line.ends_with('\r')) line.remove_suffix(1);
        safe += TerminalSafe(line);
        if (end == text.size()) break;
        safe += '\n';
        start = end + 1;
    }
    return safe;
}

}  // namespace sorvane::cli
