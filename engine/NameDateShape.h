#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalTime.h"

namespace sorvane {

// The shape of file names that carry a date, written in the notation of the names table (and of
// the user's own shape, NAME_DATE_PATTERN):
//   Y M D h m s    a digit of the year, month, day, hour, minute or second: YYYY, MM, DD, hh,
//                  mm, ss; a month, day or time written with one letter (M, D, h, m, s) takes
//                  one or two digits
//   #              a digit that carries no date (milliseconds, a counter)
//   *              any text, or none
//   오전|오후 AM|PM   the half of the day of a 12-hour clock, for the hour before it
//   anything else  itself; ASCII letters in either case
// The date letters count as digits only in a run that no other ASCII letter touches, so the
// "sh" of "Screenshot_YYYYMMDD" are letters. A field's digits are a whole number of the name:
// they never begin or end inside a longer run of digits.
class NameDateShape {
public:
    enum class Problem {
        kNone,
        kNoFullDate,  // a year (YYYY), a month and a day are not all there, or one is twice
    };

    // The shape of a text in the notation; nothing when it does not name a full date once.
    static std::optional<NameDateShape> Compile(std::string_view notation, Problem& problem);
    static std::optional<NameDateShape> Compile(std::string_view notation);

    // The date and time a stem of this shape carries, as written (month 13 and all: whether it
    // is a date is the caller's to judge); the time is 00:00:00 where the shape has none, and
    // the weekday is left 0. Nothing for a stem of another shape.
    std::optional<LocalDateTime> Read(std::string_view stem) const;

private:
    enum class Field : uint8_t { kYear, kMonth, kDay, kHour, kMinute, kSecond, kIgnored };
    enum class HalfDay : uint8_t { kNone, kMorning, kAfternoon };
    struct Token {
        enum class Kind : uint8_t { kLiteral, kDigits, kAnyText, kHalfDay } kind;
        std::string literal;          // kLiteral; kHalfDay: its two words, as they stand
        std::vector<Field> places;    // kDigits: the field of each digit
        bool oneOrTwoDigits = false;  // kDigits: a field written with one letter
    };
    struct Reading {
        LocalDateTime date;
        HalfDay halfDay = HalfDay::kNone;
    };
    class Matcher;

    explicit NameDateShape(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::vector<Token> tokens_;
    bool needsMemo_ = false;  // several texts of any length: remember where a match failed
};

}  // namespace sorvane
