#include "engine/KeywordExpander.h"

#include <cstdio>
#include <string_view>

#include "engine/FileName.h"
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

// In place: most steps find nothing to do, and a copy of the text for each would cost more than
// the step itself.
void ApplyCleanUpStep(std::string& text, const CleanUpStep& step) {
    std::string_view separators = step.text;
    switch (step.where) {
        case Where::Anywhere:
            if (text.find(step.text) != std::string::npos)
                text = ReplaceAll(text, step.text, step.replacement);
            return;
        case Where::AtEnd:
            if (!text.empty() && separators.find(text.back()) != std::string_view::npos)
                text.pop_back();
            return;
        case Where::AtStart:
            if (!text.empty() && separators.find(text.front()) != std::string_view::npos)
                text.erase(0, 1);
            return;
    }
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

// The values of a photo that a keyword needs, read from the photo when the keyword first comes
// up: a rule uses a few keywords, and reading every value for every file would be a good part
// of planning a large tree. The date comes from captureTime when one is given (a shifted time),
// else from the reader's own date-time text.
class PhotoValues {
public:
    PhotoValues(const ExifReader& reader, const std::optional<ShootingTime>& captureTime)
        : reader_(reader), captureTime_(captureTime) {}

    const KeywordValues& For(Keyword keyword) {
        switch (keyword) {
            case Keyword::Maker:
            case Keyword::Maker1:
            case Keyword::Maker2:
                if (Once(kMaker)) {
                    values_.maker = TrimmedValue(reader_.MakerWord(0));
                    values_.maker1 = TrimmedValue(reader_.MakerWord(1));
                    values_.maker2 = TrimmedValue(reader_.MakerWord(2));
                }
                break;
            case Keyword::Model:
            case Keyword::Model1:
            case Keyword::Model2:
                if (Once(kModel)) {
                    values_.model = TrimmedValue(reader_.ModelWord(0));
                    values_.model1 = TrimmedValue(reader_.ModelWord(1));
                    values_.model2 = TrimmedValue(reader_.ModelWord(2));
                }
                break;
            // Not trimmed: a focal length below 10 mm keeps its leading space for the clean-up
            // to judge.
            case Keyword::FNumber:
                if (Once(kFNumber)) values_.fNumber = reader_.FNumberText();
                break;
            case Keyword::FocalLength:
                if (Once(kFocalLength)) values_.focalLength = reader_.FocalLengthText();
                break;
            case Keyword::Iso:
                if (Once(kIso)) values_.iso = reader_.IsoText();
                break;
            case Keyword::Id: break;
            default:  // the date and time keywords and the weekday
                if (Once(kDate)) ReadDate();
                break;
        }
        return values_;
    }

private:
    enum Group : unsigned {
        kMaker = 1,
        kModel = 2,
        kFNumber = 4,
        kFocalLength = 8,
        kIso = 16,
        kDate = 32
    };

    bool Once(Group group) {
        const bool first = (read_ & group) == 0;
        read_ |= group;
        return first;
    }

    void ReadDate() {
        bool dated = false;
        if (captureTime_) {
            const ShootingTime& t = *captureTime_;
            SetDateAndTime(values_, t.year, t.month, t.day, t.hour, t.minute, t.second);
            dated = true;
        } else {
            const std::string dateTime = reader_.DateTimeText();
            dated = std::sscanf(dateTime.c_str(), "%04d:%02d:%02d %02d:%02d:%02d", &values_.year,
                                &values_.month, &values_.day, &values_.hour, &values_.minute,
                                &values_.second) == 6;
        }
        // The day of the week of the shooting date; a day past the month's end counts on into
        // the next month, as the folder names count it.
        if (dated)
            values_.weekday = WeekdayName(WeekdayNumber(values_.year, values_.month, values_.day));
    }

    const ExifReader& reader_;
    const std::optional<ShootingTime> captureTime_;
    KeywordValues values_;
    unsigned read_ = 0;  // the groups read so far
};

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
// valuesFor(keyword) gives the values, with at least that keyword's filled in.
template <typename ValuesFor>
std::string Expanded(const std::string& text, ValuesFor valuesFor, int id, ValueEscaping escaping) {
    std::string result = text;
    for (size_t step = 0; step < kKeywordCount; ++step) {
        const auto keyword = static_cast<Keyword>(step);
        const std::string_view keywordText = KeywordText(keyword);
        if (result.find(keywordText) == std::string::npos) continue;
        std::string value = WithoutControlCharacters(KeywordValue(keyword, valuesFor(keyword), id));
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
    if (!source.IsPhoto()) {
        const KeywordValues values = TimeValues(source.DateTime());
        return Expanded(
            text, [&](Keyword) -> const KeywordValues& { return values; }, id, escaping);
    }
    // The sample values show the first file of a folder, whatever id the caller passes.
    if (!source.Reader()) {
        return Expanded(
            text, [](Keyword) -> const KeywordValues& { return SamplePhotoValues(); }, 1, escaping);
    }
    PhotoValues photo(*source.Reader(), source.CaptureTime());
    return Expanded(
        text, [&](Keyword keyword) -> const KeywordValues& { return photo.For(keyword); }, id,
        escaping);
}

std::string TidySeparators(const std::string& text) {
    std::string result = text;
    for (const CleanUpStep& step : kCleanUpSteps) ApplyCleanUpStep(result, step);
    return result;
}

}  // namespace sorvane
