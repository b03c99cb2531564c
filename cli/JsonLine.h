#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sorvane::cli {

// One object of sorvane-cli's JSON Lines output, its fields in the order they are added.
//
// Texts are bytes, and JSON strings must be valid UTF-8. A text that is valid UTF-8 is written as
// it is. Any other text is written twice, so that nothing is lost and every line stays valid: the
// field itself holds it readable, each sequence of bytes that is not UTF-8 replaced by U+FFFD, and
// a field of the same name with "_bytes" after it holds its exact bytes, percent-encoded (each such
// byte, and each "%", as %HH).
class JsonLine {
public:
    JsonLine& Text(const std::string& name, std::string_view bytes);
    // A text, or null where there is none.
    JsonLine& TextOrNull(const std::string& name, const std::optional<std::string>& bytes);
    JsonLine& Number(const std::string& name, int64_t number);
    JsonLine& Bool(const std::string& name, bool value);
    JsonLine& Object(const std::string& name, const JsonLine& object);

    // The object on one line, ended by a line break.
    void WriteTo(std::ostream& out) const;

    // The exact bytes of a text as its "_bytes" field holds them.
    static std::string PercentEncoded(std::string_view bytes);

private:
    nlohmann::ordered_json object_ = nlohmann::ordered_json::object();
};

}  // namespace sorvane::cli
