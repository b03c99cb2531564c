#include "engine/FolderRules.h"

#include "engine/Formatted.h"
#include "settings/SettingNames.h"

namespace sorvane {
namespace {

// The formats take the output folder, year, month, day and weekday text; the last two rules
// with dates take no day and carry no weekday. One rule a line, in rule order.
// clang-format off
const char* const kFolderFormats[kFolderRuleCount - 1] = {
    "%s/%04d-%02d-%02d%s",
    "%s/%04d.%02d.%02d%s",
    "%s/%04d%02d%02d%s",
    "%s/%04d년%02d월%02d일%s",
    "%s/%04d년 %02d월 %02d일%s",
    "%s/%04d/%02d/%02d%s",
    "%s/%04d년/%02d월/%02d일%s",
    "%s/%04d/%02d-%02d%s",
    "%s/%04d/%02d.%02d%s",
    "%s/%04d/%02d%02d%s",
    "%s/%04d년/%02d월%02d일%s",
    "%s/%04d년/%02d월 %02d일%s",
    "%s/%04d-%02d/%02d%s",
    "%s/%04d.%02d/%02d%s",
    "%s/%04d%02d/%02d%s",
    "%s/%04d년%02d월/%02d일%s",
    "%s/%04d년 %02d월/%02d일%s",
    "%s/%04d/%02d",
    "%s/%04d년/%02d월",
};
// clang-format on

constexpr uint32_t kFirstMonthOnlyRule = 17;

}  // namespace

const char* const folderRuleTexts[kFolderRuleCount] = {
    "YYYY-MM-DD ( ex, 2017-06-25 )",
    "YYYY.MM.DD ( ex, 2017.06.25 )",
    "YYYYMMDD ( ex, 20170625 )",
    "YYYY년MM월DD일 ( ex, 2017년06월25일 )",
    "YYYY년 MM월 DD일 ( ex, 2017년 06월 25일 )",
    "YYYY/MM/DD ( ex, 2017/06/25 )",
    "YYYY년/MM월/DD일 ( ex, 2017년/06월/25일 )",
    "YYYY/MM-DD ( ex, 2017/06-25 )",
    "YYYY/MM.DD ( ex, 2017/06.25 )",
    "YYYY/MMDD ( ex, 2017/0625 )",
    "YYYY년/MM월DD일 ( ex, 2017년/06월25일 )",
    "YYYY년/MM월 DD일 ( ex, 2017년/06월 25일 )",
    "YYYY-MM/DD ( ex, 2017-06/25 )",
    "YYYY.MM/DD ( ex, 2017.06/25 )",
    "YYYYMM/DD ( ex, 201706/25 )",
    "YYYY년MM월/DD일 ( ex, 2017년06월/25일 )",
    "YYYY년 MM월/DD일 ( ex, 2017년 06월/25일 )",
    "YYYY/MM ( ex, 2017/06 )",
    "YYYY년/MM월 ( ex, 2017년/06월 )",
    "날짜로 폴더 구분하지 않고 모든 파일을 출력 디렉토리로 복사/이동",
};

std::string RuleFolder(uint32_t folderRule, const std::string& outputFolder, int year, int month,
                       int day, const std::string& weekdayText) {
    if (folderRule >= kFolderRuleWithoutDateFolders) return outputFolder;
    const char* format = kFolderFormats[folderRule];
    if (folderRule >= kFirstMonthOnlyRule)
        return Formatted(format, outputFolder.c_str(), year, month);
    return Formatted(format, outputFolder.c_str(), year, month, day, weekdayText.c_str());
}

}  // namespace sorvane
