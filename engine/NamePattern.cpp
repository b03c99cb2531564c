/*
 * Compiles one pattern as up to two expressions, one over wide characters decoded from UTF-8 and
 * one over bytes. Each call uses the character expression when the text needs it and decodes;
 * otherwise it uses the byte expression, and with no byte expression it leaves the text as it is.
 */
#include "engine/NamePattern.h"

#include "engine/Utf8Text.h"

namespace sorvane {
namespace {

std::regex::flag_type FlagsFor(NamePattern::LetterCase letterCase) {
    return letterCase == NamePattern::LetterCase::Ignored
               ? std::regex::ECMAScript | std::regex::icase
               : std::regex::ECMAScript;
}

bool IsAscii(const std::string& text) {
    for (const char byte : text)
        if (static_cast<unsigned char>(byte) >= 0x80) return false;
    return true;
}

}  // namespace

NamePattern::NamePattern(const std::string& pattern, LetterCase letterCase)
    : text_(pattern), asciiPattern_(IsAscii(pattern)) {
    const std::regex::flag_type flags = FlagsFor(letterCase);
    // For a UTF-8 pattern the character expression must compile, and its error leaves the
    // constructor, while a byte expression that fails is simply not kept. A pattern that is not
    // UTF-8 gets only the byte expression, whose error leaves the constructor.
    if (std::optional<std::wstring> wide = DecodeUtf8(pattern)) {
        characters_.emplace(*wide, flags);
        try {
            bytes_.emplace(pattern, flags);
        } catch (const std::regex_error&) {}
    } else {
        bytes_.emplace(pattern, flags);
    }
}

// Pattern "^IMG" on "IMG_1.jpg" is matched on bytes; on "사진.jpg" it is matched on characters.
bool NamePattern::NeedsCharacters(const std::string& text) const {
    // An ASCII pattern on an ASCII text matches the same bytes as characters; most names are.
    return characters_ && !(asciiPattern_ && IsAscii(text));
}

std::string NamePattern::Replace(const std::string& text, const std::string& format,
                                 RegexWorkLimits limits) const {
    if (NeedsCharacters(text)) {
        // A text that does not decode falls through to the byte match and keeps its bytes exactly.
        if (std::optional<std::wstring> wide = DecodeUtf8(text)) {
            return EncodeUtf8(BoundedRegexReplace<wchar_t>(*wide, *characters_,
                                                           DecodeUtf8Losslessly(format), limits));
        }
    }
    // No byte expression: such a text comes back unchanged, and Search gives false.
    if (!bytes_) return text;
    return BoundedRegexReplace<char>(text, *bytes_, format, limits);
}

bool NamePattern::Search(const std::string& text, RegexWorkLimits limits) const {
    if (NeedsCharacters(text)) {
        if (std::optional<std::wstring> wide = DecodeUtf8(text))
            return BoundedRegexSearch<wchar_t>(*wide, *characters_, limits);
    }
    return bytes_ && BoundedRegexSearch<char>(text, *bytes_, limits);
}

}  // namespace sorvane
