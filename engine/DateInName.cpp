/*
 * Reads the date and time a file's stem carries. The names table is compiled once into
 * NameDateShape values, and DatesInNames tries the user's shape and then each table shape in
 * order: the first that reads a date decides, and that date must then pass IsPlausibleDate against
 * a latest year before it gets its weekday. The one-argument DateOf checks against
 * kLatestYearOfAny first and reads the clock only for a stem that has a date, to refuse anything
 * after next year. NameDatePatternProblem turns a user's shape that does not compile into a
 * message.
 */
#include "engine/DateInName.h"

#include <ctime>
#include <iterator>

#include "engine/Messages.h"
#include "engine/PlausibleDate.h"
#include "engine/WeekdayNames.h"

namespace sorvane {
namespace {

// The bound for the first check only: the real limit, next year by the clock, is applied
// afterwards by the one-argument DateOf.
constexpr int kLatestYearOfAny = 9999;

// The names table. A trailing "*" lets a counter or an app's name follow the date
// ("IMG_20230412_153012_001", "... (1)", "Screenshot_20230412-153012_KakaoTalk"); the digits of
// a field never run on into a further digit, so "IMG_20230412_1530123" is no date. A 12-hour
// shape stands before the 24-hour shape it would otherwise be read as.
constexpr NameShapeRow kRows[] = {
    {"IMG_YYYYMMDD_hhmmss*", "IMG_20230412_153012"},
    {"VID_YYYYMMDD_hhmmss*", "VID_20230412_153012"},
    {"PXL_YYYYMMDD_hhmmss###*", "PXL_20230412_153012345"},
    {"Screenshot_YYYYMMDD-hhmmss*", "Screenshot_20230412-153012_KakaoTalk"},
    {"KakaoTalk_YYYYMMDD_hhmmss###*", "KakaoTalk_20230412_153012345"},
    {"KakaoTalk_Photo_YYYY-MM-DD-hh-mm-ss*", "KakaoTalk_Photo_2023-04-12-15-30-12-001"},
    {"KakaoTalk_Video_YYYY-MM-DD-hh-mm-ss*", "KakaoTalk_Video_2023-04-12-15-30-12"},
    {"photo_YYYY-MM-DD_hh-mm-ss*", "photo_2023-04-12_15-30-12"},
    {"video_YYYY-MM-DD_hh-mm-ss*", "video_2023-04-12_15-30-12"},
    {"signal-YYYY-MM-DD-hhmmss*", "signal-2023-04-12-153012"},
    {"signal-YYYY-MM-DD-hh-mm-ss*", "signal-2023-04-12-15-30-12-123"},
    {"IMG-YYYYMMDD-WA####*", "IMG-20230412-WA0001"},
    {"WhatsApp Image YYYY-MM-DD at hh.mm.ss*", "WhatsApp Image 2023-04-12 at 15.30.12"},
    {"스크린샷 YYYY-MM-DD 오전|오후 h.mm.ss*", "스크린샷 2023-04-12 오후 3.30.12"},
    {"스크린샷 YYYY-MM-DD hh.mm.ss*", "스크린샷 2023-04-12 15.30.12"},
    {"스크린샷 YYYY-MM-DD hhmmss*", "스크린샷 2023-04-12 153012"},
    {"Screenshot YYYY-MM-DD at h.mm.ss AM|PM*", "Screenshot 2023-04-12 at 3.30.12 PM"},
    {"Screenshot YYYY-MM-DD at hh.mm.ss*", "Screenshot 2023-04-12 at 15.30.12"},
    {"Screen Shot YYYY-MM-DD at h.mm.ss AM|PM*", "Screen Shot 2023-04-12 at 3.30.12 PM"},
    {"Screenshot YYYY-MM-DD hhmmss*", "Screenshot 2023-04-12 153012"},
    {"YYYYMMDD_hhmmss*", "20230412_153012"},
    {"YYYY-MM-DD hh.mm.ss*", "2023-04-12 15.30.12"},
    {"YYYY-MM-DD-hh-mm-ss*", "2023-04-12-15-30-12"},
    {"*_YYYYMMDD_hhmmss*", "date_20170101_010101"},
    {"*-YYYYMMDD-hhmmss*", "scan-20170101-010101"},
    {"*_YYYYMMDDhhmmss*", "export_20170101010101"},
    {"*-YYYYMMDDhhmmss*", "export-20170101010101"},
};

// The table compiled once, for every job and thread.
const std::vector<NameDateShape>& TableShapes() {
    // A function-local static, so the language runs this initializer once even when several
    // threads call at the same time; each row is compiled in table order, which keeps the order
    // shapes are tried.
    static const std::vector<NameDateShape> shapes = [] {
        std::vector<NameDateShape> compiled;
        for (const NameShapeRow& row : kRows)
            compiled.push_back(*NameDateShape::Compile(row.shape));
        return compiled;
    }();
    return shapes;
}

// The local year plus one. When the clock cannot be turned into a local date it is
// kEarliestNameYear, so every date whose year is after that one is then refused.
int NextYear() {
    const std::optional<LocalDateTime> now = ToLocalDateTime(std::time(nullptr));
    return now ? now->year + 1 : kEarliestNameYear;
}

}  // namespace

std::span<const NameShapeRow> NameShapeTable() { return kRows; }

DatesInNames::DatesInNames(std::string_view userShape) {
    // An empty text leaves userShape_ empty, as does a text Compile refuses, so DateOf then uses
    // the table alone.
    if (!userShape.empty()) userShape_ = NameDateShape::Compile(userShape);
}

std::optional<LocalDateTime> DatesInNames::DateOf(std::string_view stem, int latestYear) const {
    std::optional<LocalDateTime> date;
    if (userShape_) date = userShape_->Read(stem);
    // The !date test stops at the first shape that reads the stem, the user's first.
    for (auto shape = TableShapes().begin(); !date && shape != TableShapes().end(); ++shape)
        date = shape->Read(stem);
    // A date read by the first fitting shape but refused here makes the name dateless: later
    // shapes are not tried.
    if (!date || !IsPlausibleDate(NameDates(latestYear), date->year, date->month, date->day,
                                  date->hour, date->minute, date->second))
        return std::nullopt;
    // Worked out only after the check, since only a real calendar date has a weekday.
    date->weekday = WeekdayNumber(date->year, date->month, date->day);
    return date;
}

std::optional<LocalDateTime> DatesInNames::DateOf(std::string_view stem) const {
    // Most names carry no date: the clock is read only for one that does.
    const std::optional<LocalDateTime> date = DateOf(stem, kLatestYearOfAny);
    // A stem dated two years past the clock passes the first check with kLatestYearOfAny and is
    // refused here.
    if (date && date->year > NextYear()) return std::nullopt;
    return date;
}

std::string NameDatePatternProblem(std::string_view pattern) {
    // An empty pattern means no user shape, so it has no problem either; otherwise the pattern
    // passes exactly when Compile accepts it.
    if (pattern.empty() || NameDateShape::Compile(pattern)) return {};
    return messages::NameDatePatternRefused(std::string(pattern));
}

}  // namespace sorvane
