#pragma once

#include <cstddef>
#include <span>

namespace sorvane {

// The keywords a replacement text may hold, in the order the expansion replaces them. The order
// matters: a value holding a later keyword is expanded by that later step.
enum class Keyword {
    Date,              // {date}        2017-06-25
    DateDigits,        // {DATE}        20170625
    Time,              // {time}        1620
    TimeKorean,        // {TIME}        16시20분
    TimeDetail,        // {timedetail}  162022
    TimeDetailKorean,  // {TIMEDETAIL}  16시20분22초
    Year,
    Month,
    Day,
    Maker,
    Maker1,
    Maker2,
    Model,
    Model1,
    Model2,
    FNumber,
    FocalLength,
    Iso,
    Weekday,
    Id,
};
inline constexpr size_t kKeywordCount = static_cast<size_t>(Keyword::Id) + 1;

struct KeywordEntry {
    Keyword keyword;
    const char* text;         // as it is typed, braces included: "{date}"
    const char* description;  // what the keyword picker says of it
};

// Every keyword once, in the order the keyword picker lists them ("{ID}" first): the one list
// of keywords that the expansion and the picker share.
std::span<const KeywordEntry> KeywordList();

// The typed text of a keyword, braces included.
const char* KeywordText(Keyword keyword);

}  // namespace sorvane
