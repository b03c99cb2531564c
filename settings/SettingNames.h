#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvane {

// The stored values of the application key. Every reader passes the default listed here.
namespace setting {
inline constexpr const char* kInputDirectory = "INPUT_DIRECTORY";
inline constexpr const char* kOutputDirectory = "OUTPUT_DIRECTORY";
inline constexpr const char* kFolderCreateOption = "FOLDER_CREATE_OPTION";
inline constexpr const char* kAddWeekday = "ADD_WEEKDAY";
inline constexpr const char* kAddShootTime = "ADD_SHOOT_TIME";
inline constexpr const char* kAddFToFilename = "ADD_F_TO_FILENAME";
inline constexpr const char* kAddDToFilename = "ADD_D_TO_FILENAME";
inline constexpr const char* kApplyAdvancedOption = "APPLY_ADVANCED_OPTION";
inline constexpr const char* kDeleteEmptyDirectory = "DELETE_EMPTY_DIRECTORY";
inline constexpr const char* kVersion = "VERSION";
inline constexpr const char* kSearchAllType = "SEARCH_ALL_TYPE";
inline constexpr const char* kCheckPsRetouched = "CHECK_PS_RETOUCHED";
inline constexpr const char* kRetouchProgram = "RETOUCH_PROGRAM";
inline constexpr const char* kCheckExifExistence = "CHECK_EXIF_EXISTENCE";
inline constexpr const char* kComboExifExistToggle = "COMBO_EXIF_EXIST_TOGGLE";
inline constexpr const char* kIgnoreDirectory = "IGNORE_DIRECTORY";
inline constexpr const char* kSampleFileName = "SAMPLE_FILE_NAME";
}  // namespace setting

enum class SettingKind { Text, Dword };

struct SettingDefinition {
    const char* name;
    SettingKind kind;
    const char* textDefault;  // for text values
    uint32_t numberDefault;   // for DWORD values
};

// The value table, in the order the settings are listed.
const SettingDefinition* SettingDefinitions(size_t& count);
// The definition of a name, or nullptr for a name the table does not know.
const SettingDefinition* FindSetting(std::string_view name);

class SettingsStore;
// A text or DWORD value read with its table default.
std::string ReadSettingText(const SettingsStore& store, const char* name);
uint32_t ReadSettingNumber(const SettingsStore& store, const char* name);

}  // namespace sorvane
