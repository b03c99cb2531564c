#include "engine/KeywordExpander.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <regex>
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

using KeywordTexts = std::array<std::string, kKeywordCount>;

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

// One clean-up replacement, with a cheap test of whether its pattern can match at all, so the
// regular-expression engine runs only where it has something to do.
struct CleanUpStep {
    std::regex pattern;
    std::string replacement;
    bool (*mayMatch)(const std::string& text);
};

bool HasEmptyRoundBrackets(const std::string& text) { return text.find("()") != std::string::npos; }
bool HasEmptySquareBrackets(const std::string& text) { return text.find("[]") != std::string::npos; }
bool HasDoubleDash(const std::string& text) { return text.find("--") != std::string::npos; }
bool HasDoubleUnderscore(const std::string& text) { return text.find("__") != std::string::npos; }
bool HasDoubleSpace(const std::string& text) { return text.find("  ") != std::string::npos; }
bool IsSeparator(char c) { return c == '-' || c == ' ' || c == '_'; }
bool EndsInSeparator(const std::string& text) { return !text.empty() && IsSeparator(text.back()); }
bool StartsWithSeparator(const std::string& text) { return !text.empty() && IsSeparator(text.front()); }

const std::vector<CleanUpStep>& CleanUpSteps() {
    static const std::vector<CleanUpStep> steps = [] {
        std::vector<CleanUpStep> compiled;
        auto add = [&compiled](const char* pattern, const char* replacement, int times,
                               bool (*mayMatch)(const std::string&)) {
            for (int pass = 0; pass < times; ++pass) {
                compiled.push_back({std::regex(pattern), replacement, mayMatch});
            }
        };
        add("\\(\\)", "", 1, HasEmptyRoundBrackets);
        add("\\[\\]", "", 1, HasEmptySquareBrackets);
        // Each pass halves a run, so two passes bring up to four equal separators down to one.
        add("--", "-", 2, HasDoubleDash);
        add("__", "_", 2, HasDoubleUnderscore);
        add("  ", " ", 2, HasDoubleSpace);
        add("[- _]$", "", 3, EndsInSeparator);
        add("^[- _]", "", 3, StartsWithSeparator);
        return compiled;
    }();
    return steps;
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

// The weekday of a date-time read as local time; the platform normalises out-of-range fields
// (31 February counts as 3 March) just as it does for the folder names.
std::string WeekdayOf(const KeywordValues& values) {
    const auto time = FromLocalDateTime(values.year, values.month, values.day, values.hour,
                                        values.minute, values.second);
    if (!time) return {};
    const auto local = ToLocalDateTime(*time);
    if (!local) return {};
    return WeekdayName(local->weekday);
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
    if (fieldsRead == 6) values.weekday = WeekdayOf(values);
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

KeywordTexts TextsOf(const KeywordValues& values, int id) {
    const KeywordValues& v = values;
    return {
        Formatted("%04d-%02d-%02d", v.year, v.month, v.day),
        Formatted("%04d%02d%02d", v.year, v.month, v.day),
        Formatted("%02d%02d", v.hour, v.minute),
        Formatted("%02d시%02d분", v.hour, v.minute),
        Formatted("%02d%02d%02d", v.hour, v.minute, v.second),
        Formatted("%02d시%02d분%02d초", v.hour, v.minute, v.second),
        Formatted("%04d", v.year),
        Formatted("%02d", v.month),
        Formatted("%02d", v.day),
        v.maker,
        v.maker1,
        v.maker2,
        v.model,
        v.model1,
        v.model2,
        v.fNumber,
        v.focalLength,
        v.iso,
        v.weekday,
        Formatted("%04d", id),
    };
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

std::string Expanded(const std::string& text, const KeywordTexts& texts) {
    const auto& patterns = KeywordPatterns();
    const auto& literals = KeywordLiterals();
    std::string result = text;
    for (size_t step = 0; step < kKeywordCount; ++step) {
        if (result.find(literals[step]) == std::string::npos) continue;
        result = std::regex_replace(result, patterns[step], texts[step]);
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
    if (!reader) return Expanded(text, TextsOf(SamplePhotoValues(), 1));
    return Expanded(text, TextsOf(PhotoValues(*reader), id));
}

std::string ExpandTimeKeywords(const std::string& text, int id, PointInTime time) {
    if (!HasKeywordBrace(text)) return text;
    return Expanded(text, TextsOf(TimeValues(time), id));
}

std::string ExpandKeywords(const std::string& text, int id, const KeywordSource& source) {
    if (source.IsPhoto()) return ExpandPhotoKeywords(text, id, source.Reader());
    return ExpandTimeKeywords(text, id, source.Time());
}

std::string TidySeparators(const std::string& text) {
    std::string result = text;
    for (const CleanUpStep& step : CleanUpSteps()) {
        if (step.mayMatch(result)) result = std::regex_replace(result, step.pattern, step.replacement);
    }
    return result;
}

}  // namespace sorvane
