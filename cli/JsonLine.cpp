/*
 * Builds one JSON Lines object field by field in an ordered nlohmann object and writes it compact,
 * on one line. Text fields keep their raw bytes; when those bytes are not UTF-8, a companion
 * "_bytes" field carries them percent-encoded, and the serializer's replace mode turns the bad
 * sequences of the main field into U+FFFD.
 */
#include "cli/JsonLine.h"

#include <cstdio>
#include <ostream>

#include "engine/Utf8Text.h"

namespace sorvane::cli {

namespace {

// DecodeUtf8Losslessly stands a byte B outside valid UTF-8 as the code point U+DC00 + B.
constexpr wchar_t kEscapedByteBase = 0xDC00;

// Only 0x80 to 0xFF are checked, since a byte below 0x80 is always valid UTF-8 and never escaped.
bool IsEscapedByte(wchar_t character) {
    return character >= kEscapedByteBase + 0x80 && character <= kEscapedByteBase + 0xFF;
}

void AppendPercent(std::string& out, unsigned char byte) {
    char encoded[4];
    std::snprintf(encoded, sizeof encoded, "%%%02X", byte);
    out += encoded;
}

}  // namespace

// A lone byte 0xE9 decodes to U+DCE9 and comes out as "%E9"; a "%" comes out as "%25", so a
// literal "%" cannot be mistaken for an encoded byte.
std::string JsonLine::PercentEncoded(std::string_view bytes) {
    std::string encoded;
    for (const wchar_t character : DecodeUtf8Losslessly(bytes)) {
        if (IsEscapedByte(character)) {
            AppendPercent(encoded, static_cast<unsigned char>(character - kEscapedByteBase));
        } else if (character == L'%') {
            AppendPercent(encoded, '%');
        } else {
            encoded += EncodeUtf8(std::wstring_view(&character, 1));
        }
    }
    return encoded;
}

JsonLine& JsonLine::Text(const std::string& name, std::string_view bytes) {
    // Written with U+FFFD in place of what is not UTF-8 (see WriteTo).
    object_[name] = std::string(bytes);
    // The extra field appears only when the bytes do not decode, so valid text costs nothing.
    if (!DecodeUtf8(bytes)) object_[name + "_bytes"] = PercentEncoded(bytes);
    return *this;
}

JsonLine& JsonLine::TextOrNull(const std::string& name, const std::optional<std::string>& bytes) {
    if (bytes) return Text(name, *bytes);
    object_[name] = nullptr;
    return *this;
}

JsonLine& JsonLine::Number(const std::string& name, int64_t number) {
    object_[name] = number;
    return *this;
}

JsonLine& JsonLine::Bool(const std::string& name, bool value) {
    object_[name] = value;
    return *this;
}

JsonLine& JsonLine::Object(const std::string& name, const JsonLine& object) {
    object_[name] = object.object_;
    return *this;
}

void JsonLine::WriteTo(std::ostream& out) const {
    // dump(-1) writes no indentation or breaks, and ensure_ascii false leaves valid UTF-8 as it
    // is.
    out << object_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace sorvane::cli
