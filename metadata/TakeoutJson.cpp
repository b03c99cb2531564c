#include "metadata/TakeoutJson.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Objects and arrays deeper than this end the parse: a Takeout file nests three levels, and the
// parser's own stack of levels should not grow with a crafted file.
constexpr size_t kDeepestLevel = 64;

// Follows the parser's events and keeps the one value at photoTakenTime.timestamp of the
// outermost object; no document is built.
class TakenTimeEvents : public nlohmann::json_sax<Json> {
public:
    std::optional<int64_t> time;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t value) override {
        if (AtTimestamp()) time = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (AtTimestamp() && value <= static_cast<uint64_t>(INT64_MAX))
            time = static_cast<int64_t>(value);
        return true;
    }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& value) override {
        if (AtTimestamp()) time = Seconds(value);
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(std::string()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(std::nullopt); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (keys_.empty() || !keys_.back()) return false;
        *keys_.back() = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // The value now read stands at photoTakenTime.timestamp of the outermost object.
    bool AtTimestamp() const {
        return keys_.size() == 2 && keys_[0] == "photoTakenTime" && keys_[1] == "timestamp";
    }
    bool Open(std::optional<std::string> key) {
        if (keys_.size() >= kDeepestLevel) return false;
        keys_.push_back(std::move(key));
        return true;
    }
    bool Close() {
        keys_.pop_back();
        return true;
    }
    // A text of decimal digits, with a minus for a time before 1970.
    static std::optional<int64_t> Seconds(const std::string& text) {
        int64_t seconds = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, seconds);
        if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
        return seconds;
    }

    // For each open object its key now read, for each open array none; innermost last.
    std::vector<std::optional<std::string>> keys_;
};

}  // namespace

std::optional<int64_t> TakeoutTakenTime(std::string_view json) {
    TakenTimeEvents events;
    if (!Json::sax_parse(json.begin(), json.end(), &events)) return std::nullopt;
    if (!events.time || *events.time == 0) return std::nullopt;
    return events.time;
}

}  // namespace sorvane
