#pragma once

#include <cstdint>
#include <string>

namespace sorvane {

// The folder rules: which date folders a file goes into below the output folder. The number of
// each is the one FOLDER_CREATE_OPTION stores, and its place in messages::kFolderRuleTexts.
enum class FolderRule : uint32_t {
    // One folder a day.
    DayDashed,        // 2017-06-25
    DayDotted,        // 2017.06.25
    DayDigits,        // 20170625
    DayKorean,        // 2017년06월25일
    DayKoreanSpaced,  // 2017년 06월 25일
    // A folder a year, a month and a day.
    YearMonthDay,        // 2017/06/25
    YearMonthDayKorean,  // 2017년/06월/25일
    // A folder a year, holding one a day.
    YearThenDayDashed,        // 2017/06-25
    YearThenDayDotted,        // 2017/06.25
    YearThenDayDigits,        // 2017/0625
    YearThenDayKorean,        // 2017년/06월25일
    YearThenDayKoreanSpaced,  // 2017년/06월 25일
    // A folder a month, holding one a day.
    MonthThenDayDashed,        // 2017-06/25
    MonthThenDayDotted,        // 2017.06/25
    MonthThenDayDigits,        // 201706/25
    MonthThenDayKorean,        // 2017년06월/25일
    MonthThenDayKoreanSpaced,  // 2017년 06월/25일
    // A folder a year, holding one a month: no day folders, and no weekday.
    YearThenMonth,        // 2017/06
    YearThenMonthKorean,  // 2017년/06월
    // Every file straight into the output folder.
    WithoutDateFolders,
};

constexpr uint32_t kFolderRuleCount = 20;

// The number FOLDER_CREATE_OPTION stores for a rule.
constexpr uint32_t FolderRuleNumber(FolderRule rule) { return static_cast<uint32_t>(rule); }

// The rule of a stored FOLDER_CREATE_OPTION. A number outside 0 to 19 counts as the rule without
// date folders, so that no file is ever placed outside the output folder.
FolderRule FolderRuleOf(uint32_t stored);

// The folder of a rule below the output folder for a date, with weekdayText ("(일)" or empty)
// after the innermost day folder.
std::string RuleFolder(FolderRule folderRule, const std::string& outputFolder, int year, int month,
                       int day, const std::string& weekdayText);

}  // namespace sorvane
