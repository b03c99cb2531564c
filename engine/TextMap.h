#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sorvane {

// Hashes every kind of text alike, so that a map keyed by strings is searched with a view into
// a longer text (the folder of a target path, say) without making a string of it first.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// A hashed map keyed by texts, searched by any text.
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

}  // namespace sorvane
