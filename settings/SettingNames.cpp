/*
 * Keeps the table of every setting of the application key with its kind, default and size or
 * number limits, and answers lookups by name with a linear search of that table. The read helpers
 * look up a name's table default and pass it to a snapshot read, so a name the table lacks reads
 * as an empty text or zero. MaxTextBytes and SettingNumberRange derive the limits a writer must
 * keep from the same entries.
 */
#include "settings/SettingNames.h"

#include <cstdint>
#include <iterator>

#include "settings/SettingsStore.h"

namespace sorvane {
namespace {

using enum SettingKind;

// clang-format off
const SettingDefinition kDefinitions[] = {
    {setting::kInputDirectory, Text, "", 0, kMaxPathBytes},
    {setting::kOutputDirectory, Text, "", 0, kMaxPathBytes},
    {setting::kFolderCreateOption, Dword, "", 0, 0},
    {setting::kAddWeekday, Dword, "", 0, 0},
    {setting::kAddShootTime, Dword, "", 0, 0},
    {setting::kAddApertureToName, Dword, "", 0, 0},
    {setting::kAddFocalLengthToName, Dword, "", 0, 0},
    {setting::kApplyAdvancedOption, Dword, "", 0, 0},
    {setting::kDeleteEmptyDirectory, Dword, "", 0, 0},
    {setting::kVersion, Text, "", 0, kMaxTextBytes},
    {setting::kSearchAllType, Dword, "", 0, 0},
    {setting::kCheckPsRetouched, Dword, "", 0, 0},
    {setting::kRetouchProgram, Text, "Photoshop", 0, kMaxTextBytes},
    {setting::kCheckExifExistence, Dword, "", 0, 0},
    {setting::kComboExifExistToggle, Dword, "", 0, 0},
    {setting::kIgnoreDirectory, Text, "", 0, kMaxTextBytes},
    {setting::kSampleFileName, Text, "DSC_1234", 0, kMaxTextBytes},
    {setting::kKeepCompanions, Dword, "", 1, 0},
    {setting::kDateFromName, Dword, "", 1, 0},
    {setting::kNumberCollisions, Dword, "", 0, 0},
    {setting::kClockShiftMinutes, SignedDword, "", 0, 0,
     NumberRange{-kMaxClockShiftMinutes, kMaxClockShiftMinutes}},
    {setting::kClockShiftModel, Text, "", 0, kMaxTextBytes},
    {setting::kSkipKnownFiles, Dword, "", 1, 0},
};
// clang-format on

}  // namespace

// The array is static, so the pointer stays valid for the whole program; count receives the number
// of entries.
const SettingDefinition* SettingDefinitions(size_t& count) {
    count = std::size(kDefinitions);
    return kDefinitions;
}

// Compares by content, not by pointer, so any spelling of the same name matches; the first
// matching entry wins.
const SettingDefinition* FindSetting(std::string_view name) {
    for (const SettingDefinition& definition : kDefinitions)
        if (name == definition.name) return &definition;
    return nullptr;
}

size_t MaxTextBytes(std::string_view name) {
    const SettingDefinition* definition = FindSetting(name);
    // Only Text entries carry a real maxTextBytes, since DWORD entries hold 0 there; those and
    // unknown names fall back to kMaxTextBytes. For example INPUT_DIRECTORY gives 4095 and
    // ADD_WEEKDAY gives 254.
    return definition && definition->kind == Text ? definition->maxTextBytes : kMaxTextBytes;
}

NumberRange SettingNumberRange(const SettingDefinition& definition) {
    // Explicit limits win: CLOCK_SHIFT_MINUTES gives -5256000 to 5256000, ten years of 525600
    // minutes each.
    if (definition.limits) return *definition.limits;
    // Without limits, a signed kind takes the whole int32 range and an unsigned one takes 0 to
    // UINT32_MAX.
    if (definition.kind == SignedDword) return {INT32_MIN, INT32_MAX};
    return {0, UINT32_MAX};
}

std::string ReadSettingText(const SettingsSnapshot& snapshot, const char* name) {
    const SettingDefinition* definition = FindSetting(name);
    return snapshot.ReadString(name, definition ? definition->textDefault : "");
}

uint32_t ReadSettingNumber(const SettingsSnapshot& snapshot, const char* name) {
    const SettingDefinition* definition = FindSetting(name);
    // A signed value comes back as its raw four bytes in a uint32_t.
    return snapshot.ReadDword(name, definition ? definition->numberDefault : 0);
}

std::string ReadSettingText(const SettingsStore& store, const char* name) {
    // Each call loads the file afresh for one snapshot; taking one snapshot instead serves many
    // reads from a single load.
    return ReadSettingText(store.Snapshot(), name);
}

uint32_t ReadSettingNumber(const SettingsStore& store, const char* name) {
    return ReadSettingNumber(store.Snapshot(), name);
}

}  // namespace sorvane
