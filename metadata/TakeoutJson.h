#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvane {

// The capture time that a Google Takeout export keeps in the JSON file beside each photo or
// video (it strips it from many of the files themselves): photoTakenTime.timestamp, seconds
// since 1970 in UTC, written as a text of digits (a plain number is taken too). Nothing when
// the text is not valid JSON as a whole, holds no such time, or holds 0, Takeout's "unknown".
std::optional<int64_t> TakeoutTakenTime(std::string_view json);

}  // namespace sorvane
