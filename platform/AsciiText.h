#pragma once

#include <string_view>

namespace sorvane {

// Letter case of ASCII alone, whatever the locale: A-Z and a-z fold into each other, every other
// byte (those of UTF-8 characters included) stands as it is. Names, extensions and keys are
// compared this way, so that a Korean name never matches another by the locale's rules.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view ending);

}  // namespace sorvane
