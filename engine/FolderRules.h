#pragma once

#include <cstdint>
#include <string>

namespace sorvane {

constexpr uint32_t kFolderRuleCount = 20;

// The folder of a rule below the output folder for a date, with weekdayText ("(일)" or empty)
// after the innermost day folder. A rule outside 0 to 19 counts as the rule without date folders
// (kFolderRuleWithoutDateFolders), so that no file is ever placed outside the output folder.
std::string RuleFolder(uint32_t folderRule, const std::string& outputFolder, int year, int month,
                       int day, const std::string& weekdayText);

}  // namespace sorvane
