#include "engine/FolderRules.h"

#include "engine/Formatted.h"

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

}  // namespace

FolderRule FolderRuleOf(uint32_t stored) {
    return stored < kFolderRuleCount ? static_cast<FolderRule>(stored)
                                     : FolderRule::WithoutDateFolders;
}

std::string RuleFolder(FolderRule folderRule, const std::string& outputFolder, int year, int month,
                       int day, const std::string& weekdayText) {
    if (folderRule >= FolderRule::WithoutDateFolders) return outputFolder;
    const char* format = kFolderFormats[static_cast<uint32_t>(folderRule)];
    if (folderRule >= FolderRule::YearThenMonth)
        return Formatted(format, outputFolder.c_str(), year, month);
    return Formatted(format, outputFolder.c_str(), year, month, day, weekdayText.c_str());
}

}  // namespace sorvane
