#include "engine/DateInName.h"

#include <ctime>

#include "engine/Calendar.h"
#include "engine/WeekdayNames.h"

namespace sorvane {
namespace {

constexpr int kEarliestYear = 1990;

// A name's shape: a literal prefix, then the date, in which Y, M, D, h, m and s stand for the
// digits of the year, month, day, hour, minute and second and # for a digit that carries no date
// (the milliseconds of a Pixel, the number of a WhatsApp picture); every other character stands
// for itself.
struct NameShape {
    std::string_view prefix;
    std::string_view date;
};

constexpr NameShape kShapes[] = {
    {"IMG_", "YYYYMMDD_hhmmss"},
    {"VID_", "YYYYMMDD_hhmmss"},
    {"PXL_", "YYYYMMDD_hhmmss###"},
    {"Screenshot_", "YYYYMMDD-hhmmss"},
    {"", "YYYYMMDD_hhmmss"},
    {"", "YYYY-MM-DD hh.mm.ss"},
    {"", "YYYY-MM-DD-hh-mm-ss"},
    {"IMG-", "YYYYMMDD-WA####"},
    {"WhatsApp Image ", "YYYY-MM-DD at hh.mm.ss"},
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field of the date that a shape character fills, or nullptr for a literal character.
int* FieldOf(char shapeCharacter, LocalDateTime& date, int& ignored) {
    switch (shapeCharacter) {
        case 'Y': return &date.year;
        case 'M': return &date.month;
        case 'D': return &date.day;
        case 'h': return &date.hour;
        case 'm': return &date.minute;
        case 's': return &date.second;
        case '#': return &ignored;
        default: return nullptr;
    }
}

// The numbers of a stem that has this shape, then no further digit; nothing otherwise.
std::optional<LocalDateTime> Match(std::string_view stem, const NameShape& shape) {
    const size_t length = shape.prefix.size() + shape.date.size();
    if (stem.size() < length || (stem.size() > length && IsDigit(stem[length])))
        return std::nullopt;
    for (size_t i = 0; i < shape.prefix.size(); ++i)
        if (AsciiLower(stem[i]) != AsciiLower(shape.prefix[i])) return std::nullopt;
    LocalDateTime date;
    int ignored = 0;
    for (size_t i = 0; i < shape.date.size(); ++i) {
        const char c = stem[shape.prefix.size() + i];
        int* field = FieldOf(shape.date[i], date, ignored);
        if (field == nullptr) {
            if (AsciiLower(c) != AsciiLower(shape.date[i])) return std::nullopt;
        } else {
            if (!IsDigit(c)) return std::nullopt;
            *field = *field * 10 + (c - '0');
        }
    }
    return date;
}

bool IsPlausible(const LocalDateTime& date, int latestYear) {
    return date.year >= kEarliestYear && date.year <= latestYear && date.month >= 1 &&
           date.month <= 12 && date.day >= 1 && date.day <= DaysInMonth(date.year, date.month) &&
           date.hour <= 23 && date.minute <= 59 && date.second <= 59;
}

int NextYear() {
    const std::optional<LocalDateTime> now = ToLocalDateTime(std::time(nullptr));
    return now ? now->year + 1 : kEarliestYear;
}

}  // namespace

std::optional<LocalDateTime> DateInName(std::string_view stem, int latestYear) {
    for (const NameShape& shape : kShapes) {
        std::optional<LocalDateTime> date = Match(stem, shape);
        if (!date) continue;
        if (!IsPlausible(*date, latestYear)) return std::nullopt;
        date->weekday = WeekdayNumber(date->year, date->month, date->day);
        return date;
    }
    return std::nullopt;
}

std::optional<LocalDateTime> DateInName(std::string_view stem) {
    // Most names carry no date: the clock is read only for one that does.
    for (const NameShape& shape : kShapes)
        if (Match(stem, shape)) return DateInName(stem, NextYear());
    return std::nullopt;
}

}  // namespace sorvane
