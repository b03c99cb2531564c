/*
 * Checks each field of an ISO date text at fixed positions and rebuilds it in EXIF's form. The
 * date marks sit at 4 and 7, the time follows a 'T' or space at 10, and optional seconds start at
 * 16. Whatever remains must be a fraction and a zone, which are checked but dropped.
 */
#include "metadata/IsoDateText.h"

#include <algorithm>

namespace sorvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether text[at...] holds count digits.
bool DigitsAt(std::string_view text, size_t at, size_t count) {
    return at + count <= text.size() &&
           std::all_of(text.begin() + at, text.begin() + at + count, IsDigit);
}

// What may follow a time: a fraction of a second, then "Z" or an offset ("+09:00", "-0500",
// "+09"), or nothing.
bool IsFractionAndZone(std::string_view rest) {
    size_t at = 0;
    if (at < rest.size() && rest[at] == '.') {
        // digits marks where the fraction's digits begin; a dot with none after it, as in
        // "14:22:47.Z", fails.
        const size_t digits = ++at;
        while (at < rest.size() && IsDigit(rest[at])) ++at;
        if (at == digits) return false;
    }
    const std::string_view zone = rest.substr(at);
    if (zone.empty() || zone == "Z") return true;
    if (zone[0] != '+' && zone[0] != '-') return false;
    return (zone.size() == 6 && DigitsAt(zone, 1, 2) && zone[3] == ':' && DigitsAt(zone, 4, 2)) ||
           (zone.size() == 5 && DigitsAt(zone, 1, 4)) || (zone.size() == 3 && DigitsAt(zone, 1, 2));
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    // An all-blank text yields an empty view, which then fails the length check of the caller.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<std::string> ExifTextOfIsoDate(std::string_view text, IsoDateParts parts) {
    text = Trimmed(text);
    const bool dateMarks =
        text.size() >= 10 && (text[4] == '-' || text[4] == ':') && text[7] == text[4];
    if (!dateMarks || !DigitsAt(text, 0, 4) || !DigitsAt(text, 5, 2) || !DigitsAt(text, 8, 2))
        return std::nullopt;
    std::string exif = std::string(text.substr(0, 4)) + ":" + std::string(text.substr(5, 2)) + ":" +
                       std::string(text.substr(8, 2)) + " ";
    if (text.size() == 10) {
        // With kTimeOnly, a date alone names no time and gives nothing.
        if (parts == IsoDateParts::kTimeOnly) return std::nullopt;
        return exif + "00:00:00";
    }
    const bool timeMarks = (text[10] == 'T' || text[10] == ' ') && text.size() >= 16 &&
                           text[13] == ':' && DigitsAt(text, 11, 2) && DigitsAt(text, 14, 2);
    if (!timeMarks) return std::nullopt;
    // The five characters copied are "HH:MM", colon included.
    exif += std::string(text.substr(11, 5)) + ":";
    size_t end = 16;
    // "2019-08-03T14:22+09:00" has '+' at 16, so seconds become "00" and "+09:00" goes to the zone
    // check: "2019:08:03 14:22:00".
    if (text.size() >= 19 && text[16] == ':' && DigitsAt(text, 17, 2)) {
        exif += std::string(text.substr(17, 2));
        end = 19;
    } else {
        exif += "00";
    }
    if (!IsFractionAndZone(text.substr(end))) return std::nullopt;
    return exif;
}

}  // namespace sorvane
