#pragma once

#include <cstdint>
#include <optional>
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
// The stored names keep their letters: F for the F-number (aperture), D for the focal length.
inline constexpr const char* kAddApertureToName = "ADD_F_TO_FILENAME";
inline constexpr const char* kAddFocalLengthToName = "ADD_D_TO_FILENAME";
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
inline constexpr const char* kKeepCompanions = "KEEP_COMPANIONS";
inline constexpr const char* kDateFromName = "DATE_FROM_NAME";
// The user's own shape of names that carry a date, tried before the built-in ones.
inline constexpr const char* kNameDatePattern = "NAME_DATE_PATTERN";
inline constexpr const char* kNumberCollisions = "NUMBER_COLLISIONS";
inline constexpr const char* kClockShiftMinutes = "CLOCK_SHIFT_MINUTES";
inline constexpr const char* kClockShiftModel = "CLOCK_SHIFT_MODEL";
inline constexpr const char* kSkipKnownFiles = "SKIP_KNOWN_FILES";
}  // namespace setting

// The file types a job takes (SEARCH_ALL_TYPE).
enum class FileTypeChoice : uint32_t {
    JpgOnly = 0,
    AllFiles = 1,
    AllButJpg = 2,
    PhotosAndVideos = 3,  // JPG and every photo and video format whose capture time is read
};

// Longest text a value holds: a folder path may be as long as this platform allows, every other
// text as long as the original registry's buffers allowed.
inline constexpr size_t kMaxTextBytes = 254;
inline constexpr size_t kMaxPathBytes = 4095;

// How a value is stored and read: a text, or four bytes read as an unsigned number or (a signed
// DWORD, such as a clock shift that may go back) as a two's-complement one.
enum class SettingKind { Text, Dword, SignedDword };

// The numbers a DWORD value takes, both ends included.
struct NumberRange {
    int64_t lowest;
    int64_t highest;

    bool Holds(int64_t number) const { return number >= lowest && number <= highest; }
};

// The furthest a camera clock is shifted, either way: ten years of 365 days, in minutes.
// Further than that no clock is wrong; such a number is a slip of the keyboard.
inline constexpr int64_t kMaxClockShiftMinutes = 10 * 365 * 24 * 60;

struct SettingDefinition {
    const char* name;
    SettingKind kind;
    const char* textDefault;  // for text values
    uint32_t numberDefault;   // for DWORD values
    size_t maxTextBytes;      // for text values
    // For DWORD values that take fewer numbers than their four bytes hold.
    std::optional<NumberRange> limits = std::nullopt;
};

// The value table, in the order the settings are listed.
const SettingDefinition* SettingDefinitions(size_t& count);
// The definition of a name, or nullptr for a name the table does not know.
const SettingDefinition* FindSetting(std::string_view name);
// The longest text a value of the application key holds (kMaxTextBytes for unknown names).
size_t MaxTextBytes(std::string_view name);
// The numbers a DWORD value may be set to: its limits, else what its four bytes hold.
NumberRange SettingNumberRange(const SettingDefinition& definition);

class SettingsStore;
class SettingsSnapshot;
// A text or DWORD value read with its table default. A signed DWORD is the same four bytes:
// static_cast<int32_t> of the number gives its signed value.
std::string ReadSettingText(const SettingsSnapshot& snapshot, const char* name);
uint32_t ReadSettingNumber(const SettingsSnapshot& snapshot, const char* name);
std::string ReadSettingText(const SettingsStore& store, const char* name);
uint32_t ReadSettingNumber(const SettingsStore& store, const char* name);

}  // namespace sorvane
