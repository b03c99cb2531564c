#include "engine/KeywordExpander.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <regex>
#include <string_view>
#include <vector>

#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

// The keywords in the order they are replaced. The order matters: a value holding a later
// keyword is expanded by that later step.
constexpr const char* kKeywords[] = {
    "date",   "DATE", "time",  "TIME",   "timedetail", "TIMEDETAIL", "year",
    "month",  "day",  "maker", "maker1", "maker2",     "model",      "model1",
    "model2", "Fnum", "FLen",  "ISO",    "weekday",    "ID",
};
constexpr size_t kKeywordCount = std::size(kKeywords);

// Compiled once for the process; const use of a std::regex is safe from any thread.
const std::array<std::regex, kKeywordCount>& KeywordPatterns() {
    static const std::array<std::regex, kKeywordCount> patterns = [] {
        std::array<std::regex, kKeywordCount> compiled;
        for (size_t step = 0; step < kKeywordCount; ++step) {
            compiled[step] = std::regex("\\{" + std::string(kKeywords[step]) + "\\}");
        }
        return compiled;
    }();
    return patterns;
}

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

template <typename... Numbers>
std::string Formatted(const char* format, Numbers... numbers) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, numbers...);
    return buffer;
}

std::string Trimmed(const std::string& text) {
    constexpr const char* kBlanks = " \t\n\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

KeywordValues PhotoValues(const ExifReader& reader) {
    KeywordValues values;
    values.maker = Trimmed(reader.MakerWord(0));
    values.maker1 = Trimmed(reader.MakerWord(1));
    values.maker2 = Trimmed(reader.MakerWord(2));
    values.model = Trimmed(reader.ModelWord(0));
    values.model1 = Trimmed(reader.ModelWord(1));
    values.model2 = Trimmed(reader.ModelWord(2));
    // Not trimmed: a focal length below 10 mm keeps its leading space for the clean-up to judge.
    values.fNumber = reader.FNumberText();
    values.focalLength = reader.FocalLengthText();
    values.iso = reader.IsoText();
    const std::string dateTime = reader.DateTimeText();
    const int fieldsRead =
        std::sscanf(dateTime.c_str(), "%04d:%02d:%02d %02d:%02d:%02d", &values.year, &values.month,
                    &values.day, &values.hour, &values.minute, &values.second);
    // The day of the week of the shooting date; a day past the month's end counts on into the
    // next month, as the folder names count it.
    if (fieldsRead == 6)
        values.weekday = WeekdayName(WeekdayNumber(values.year, values.month, values.day));
    return values;
}

KeywordValues TimeValues(PointInTime time) {
    KeywordValues values;
    if (const auto local = ToLocalDateTime(time)) {
        values.year = local->year;
        values.month = local->month;
        values.day = local->day;
        values.hour = local->hour;
        values.minute = local->minute;
        values.second = local->second;
    }
    return values;
}

// The text a keyword step inserts for these values; the steps are those of kKeywords, in order.
static_assert(kKeywordCount == 20);
std::string KeywordText(size_t step, const KeywordValues& v, int id) {
    switch (step) {
        case 0: return Formatted("%04d-%02d-%02d", v.year, v.month, v.day);
        case 1: return Formatted("%04d%02d%02d", v.year, v.month, v.day);
        case 2: return Formatted("%02d%02d", v.hour, v.minute);
        case 3: return Formatted("%02d시%02d분", v.hour, v.minute);
        case 4: return Formatted("%02d%02d%02d", v.hour, v.minute, v.second);
        case 5: return Formatted("%02d시%02d분%02d초", v.hour, v.minute, v.second);
        case 6: return Formatted("%04d", v.year);
        case 7: return Formatted("%02d", v.month);
        case 8: return Formatted("%02d", v.day);
        case 9: return v.maker;
        case 10: return v.maker1;
        case 11: return v.maker2;
        case 12: return v.model;
        case 13: return v.model1;
        case 14: return v.model2;
        case 15: return v.fNumber;
        case 16: return v.focalLength;
        case 17: return v.iso;
        case 18: return v.weekday;
        default: return Formatted("%04d", id);
    }
}

// The keywords with their braces, to tell cheaply which steps have anything to replace.
const std::array<std::string, kKeywordCount>& KeywordLiterals() {
    static const std::array<std::string, kKeywordCount> literals = [] {
        std::array<std::string, kKeywordCount> texts;
        for (size_t step = 0; step < kKeywordCount; ++step)
            texts[step] = "{" + std::string(kKeywords[step]) + "}";
        return texts;
    }();
    return literals;
}

std::string Expanded(const std::string& text, const KeywordValues& values, int id) {
    const auto& patterns = KeywordPatterns();
    const auto& literals = KeywordLiterals();
    std::string result = text;
    for (size_t step = 0; step < kKeywordCount; ++step) {
        if (result.find(literals[step]) == std::string::npos) continue;
        // A value without "$" inserts itself as it is; one with "$" is read as the replacement
        // string it is, so "$$" and "$&" keep their meaning.
        std::string value = KeywordText(step, values, id);
        if (value.find('$') == std::string::npos)
            result = ReplaceAll(result, literals[step], value);
        else
            result = std::regex_replace(result, patterns[step], value);
    }
    return TidySeparators(result);
}

bool HasKeywordBrace(const std::string& text) { return text.find('{') != std::string::npos; }

}  // namespace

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
    if (!HasKeywordBrace(text)) return text;
    // The sample values show the first file of a folder, whatever id the caller passes.
    if (!reader) return Expanded(text, SamplePhotoValues(), 1);
    return Expanded(text, PhotoValues(*reader), id);
}

std::string ExpandTimeKeywords(const std::string& text, int id, PointInTime time) {
    if (!HasKeywordBrace(text)) return text;
    return Expanded(text, TimeValues(time), id);
}

std::string ExpandKeywords(const std::string& text, int id, const KeywordSource& source) {
    if (source.IsPhoto()) return ExpandPhotoKeywords(text, id, source.Reader());
    return ExpandTimeKeywords(text, id, source.Time());
}

std::string TidySeparators(const std::string& text) {
    std::string result = text;
    for (const CleanUpStep& step : kCleanUpSteps) result = ApplyCleanUpStep(result, step);
    return result;
}

}  // namespace sorvane
