#include "engine/KeywordExpander.h"

#include <cstdio>
#include <string_view>

#include "engine/Formatted.h"
#include "engine/KeywordList.h"
#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

// The clean-up, step by step. Every pattern is a fixed text, or one separator ("-", " " or "_")
// at the end or the start of the text, so each step is done as a plain replace-all of that
// text: the very result a regular-expression replace-all of the pattern gives ("\\(\\)", "--",
// "[- _]$", "^[- _]" ...), without the engine's cost.
enum class Where { Anywhere, AtEnd, AtStart };

struct CleanUpStep {
    const char* text;  // for AtEnd and AtStart: the separators that may stand there
    const char* replacement;
    Where where;
};

constexpr const char* kSeparators = "- _";

constexpr CleanUpStep kCleanUpSteps[] = {
    {"()", "", Where::Anywhere},
    {"[]", "", Where::Anywhere},
    // Each pass halves a run, so two passes bring up to four equal separators down to one.
    {"--", "-", Where::Anywhere},
    {"--", "-", Where::Anywhere},
    {"__", "_", Where::Anywhere},
    {"__", "_", Where::Anywhere},
    {"  ", " ", Where::Anywhere},
    {"  ", " ", Where::Anywhere},
    {kSeparators, "", Where::AtEnd},
    {kSeparators, "", Where::AtEnd},
    {kSeparators, "", Where::AtEnd},
    {kSeparators, "", Where::AtStart},
    {kSeparators, "", Where::AtStart},
    {kSeparators, "", Where::AtStart},
};

// Every non-overlapping occurrence of find, from left to right, replaced by with.
std::string ReplaceAll(const std::string& text, std::string_view find, std::string_view with) {
    size_t found = text.find(find);
    if (found == std::string::npos) return text;
    std::string result;
    size_t copied = 0;
    for (; found != std::string::npos; found = text.find(find, copied)) {
        result.append(text, copied, found - copied).append(with);
        copied = found + find.size();
    }
    return result.append(text, copied);
}

std::string ApplyCleanUpStep(const std::string& text, const CleanUpStep& step) {
    std::string_view separators = step.text;
    switch (step.where) {
        case Where::Anywhere: return ReplaceAll(text, step.text, step.replacement);
        case Where::AtEnd:
            if (!text.empty() && separators.find(text.back()) != std::string_view::npos)
                return text.substr(0, text.size() - 1);
            return text;
        case Where::AtStart:
            if (!text.empty() && separators.find(text.front()) != std::string_view::npos)
                return text.substr(1);
            return text;
    }
    return text;
}

void SetDateAndTime(KeywordValues& values, int year, int month, int day, int hour, int minute,
                    int second) {
    values.year = year;
    values.month = month;
    values.day = day;
    values.hour = hour;
    values.minute = minute;
    values.second = second;
}

// The camera values of a photo, dated by captureTime when one is given (a shifted time), else
// by the reader's own date-time text.
KeywordValues PhotoValues(const ExifReader& reader,
                          const std::optional<ShootingTime>& captureTime) {
    KeywordValues values;
    values.maker = TrimmedValue(reader.MakerWord(0));
    values.maker1 = TrimmedValue(reader.MakerWord(1));
    values.maker2 = TrimmedValue(reader.MakerWord(2));
    values.model = TrimmedValue(reader.ModelWord(0));
    values.model1 = TrimmedValue(reader.ModelWord(1));
    values.model2 = TrimmedValue(reader.ModelWord(2));
    // Not trimmed: a focal length below 10 mm keeps its leading space for the clean-up to judge.
    values.fNumber = reader.FNumberText();
    values.focalLength = reader.FocalLengthText();
    values.iso = reader.IsoText();
    bool dated = false;
    if (captureTime) {
        const ShootingTime& t = *captureTime;
        SetDateAndTime(values, t.year, t.month, t.day, t.hour, t.minute, t.second);
        dated = true;
    } else {
        const std::string dateTime = reader.DateTimeText();
        dated = std::sscanf(dateTime.c_str(), "%04d:%02d:%02d %02d:%02d:%02d", &values.year,
                            &values.month, &values.day, &values.hour, &values.minute,
                            &values.second) == 6;
    }
    // The day of the week of the shooting date; a day past the month's end counts on into the
    // next month, as the folder names count it.
    if (dated) values.weekday = WeekdayName(WeekdayNumber(values.year, values.month, values.day));
    return values;
}

// The date and time values of a file dated without a camera: no weekday, no camera values.
KeywordValues TimeValues(const std::optional<LocalDateTime>& local) {
    KeywordValues values;
    if (local)
        SetDateAndTime(values, local->year, local->month, local->day, local->hour, local->minute,
                       local->second);
    return values;
}

// The text a keyword inserts for these values.
std::string KeywordValue(Keyword keyword, const KeywordValues& v, int id) {
    switch (keyword) {
        case Keyword::Date: return Formatted("%04d-%02d-%02d", v.year, v.month, v.day);
        case Keyword::DateDigits: return Formatted("%04d%02d%02d", v.year, v.month, v.day);
        case Keyword::Time: return Formatted("%02d%02d", v.hour, v.minute);
        case Keyword::TimeKorean: return Formatted("%02d시%02d분", v.hour, v.minute);
        case Keyword::TimeDetail: return Formatted("%02d%02d%02d", v.hour, v.minute, v.second);
        case Keyword::TimeDetailKorean:
            return Formatted("%02d시%02d분%02d초", v.hour, v.minute, v.second);
        case Keyword::Year: return Formatted("%04d", v.year);
        case Keyword::Month: return Formatted("%02d", v.month);
        case Keyword::Day: return Formatted("%02d", v.day);
        case Keyword::Maker: return v.maker;
        case Keyword::Maker1: return v.maker1;
        case Keyword::Maker2: return v.maker2;
        case Keyword::Model: return v.model;
        case Keyword::Model1: return v.model1;
        case Keyword::Model2: return v.model2;
        case Keyword::FNumber: return v.fNumber;
        case Keyword::FocalLength: return v.focalLength;
        case Keyword::Iso: return v.iso;
        case Keyword::Weekday: return v.weekday;
        case Keyword::Id: return Formatted("%04d", id);
    }
    return {};
}

// Every keyword replaced, in expansion order, by its value taken literally, then the clean-up.
std::string Expanded(const std::string& text, const KeywordValues& values, int id,
                     ValueEscaping escaping) {
    std::string result = text;
    for (size_t step = 0; step < kKeywordCount; ++step) {
        const auto keyword = static_cast<Keyword>(step);
        const std::string_view keywordText = KeywordText(keyword);
        if (result.find(keywordText) == std::string::npos) continue;
        std::string value = KeywordValue(keyword, values, id);
        if (escaping == ValueEscaping::ForReplacementFormat && value.find('$') != std::string::npos)
            value = ReplaceAll(value, "$", "$$");
        result = ReplaceAll(result, keywordText, value);
    }
    return TidySeparators(result);
}

bool HasKeywordBrace(const std::string& text) { return text.find('{') != std::string::npos; }

}  // namespace

std::string TrimmedValue(const std::string& text) {
    constexpr const char* kBlanks = " \t\n\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

const KeywordValues& SamplePhotoValues() {
    static const KeywordValues sample = [] {
        KeywordValues values;
        values.maker = "NIKON CORPRATION";
        values.maker1 = "NIKON";
        values.maker2 = "CORPRATION";
        values.model = "NIKON D600";
        values.model1 = "NIKON";
        values.model2 = "D600";
        values.fNumber = "F2.8";
        values.focalLength = "200mm";
        values.iso = "ISO200";
        values.year = 2013;
        values.month = 4;
        values.day = 30;
        values.hour = 12;
        values.minute = 30;
        values.second = 12;
        return values;
    }();
    return sample;
}

std::string ExpandPhotoKeywords(const std::string& text, int id, const ExifReader* reader) {
    return ExpandKeywords(text, id, KeywordSource::FromPhoto(reader), ValueEscaping::None);
}

std::string ExpandTimeKeywords(const std::string& text, int id, PointInTime time) {
    return ExpandKeywords(text, id, KeywordSource::FromTime(time), ValueEscaping::None);
}

std::string ExpandKeywords(const std::string& text, int id, const KeywordSource& source,
                           ValueEscaping escaping) {
    if (!HasKeywordBrace(text)) return text;
    if (!source.IsPhoto()) return Expanded(text, TimeValues(source.DateTime()), id, escaping);
    // The sample values show the first file of a folder, whatever id the caller passes.
    if (!source.Reader()) return Expanded(text, SamplePhotoValues(), 1, escaping);
    return Expanded(text, PhotoValues(*source.Reader(), source.CaptureTime()), id, escaping);
}

std::string TidySeparators(const std::string& text) {
    std::string result = text;
    for (const CleanUpStep& step : kCleanUpSteps) result = ApplyCleanUpStep(result, step);
    return result;
}

}  // namespace sorvane
