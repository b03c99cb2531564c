#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// Names and patterns as characters: UTF-8 decoded to one wchar_t a code point (UTF-32 on this
// platform), and encoded back.
static_assert(sizeof(wchar_t) == 4, "a wchar_t must hold any code point");

// The code points of text when it is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF); nothing otherwise.
std::optional<std::wstring> DecodeUtf8(std::string_view text);

// Decodes any bytes without loss: a byte that is not part of a well-formed character stands as
// the code point U+DC80 + (byte - 0x80), which EncodeUtf8 turns back into that very byte. Meant
// for replacement texts, so that bytes a camera wrote in another encoding pass through unchanged.
std::wstring DecodeUtf8Losslessly(std::string_view text);

// UTF-8 of code points; a byte that DecodeUtf8Losslessly escaped becomes that byte again.
std::string EncodeUtf8(std::wstring_view text);

// Whether a byte continues a character (10xxxxxx) rather than starting one: a text cut before
// it would cut that character in two.
constexpr bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace sorvane
