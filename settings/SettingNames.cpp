#include "settings/SettingNames.h"

#include <iterator>

#include "settings/SettingsStore.h"

namespace sorvane {
namespace {

using enum SettingKind;

const SettingDefinition kDefinitions[] = {
    {setting::kInputDirectory, Text, "", 0},          {setting::kOutputDirectory, Text, "", 0},
    {setting::kFolderCreateOption, Dword, "", 0},     {setting::kAddWeekday, Dword, "", 0},
    {setting::kAddShootTime, Dword, "", 0},           {setting::kAddFToFilename, Dword, "", 0},
    {setting::kAddDToFilename, Dword, "", 0},         {setting::kApplyAdvancedOption, Dword, "", 0},
    {setting::kDeleteEmptyDirectory, Dword, "", 0},   {setting::kVersion, Text, "", 0},
    {setting::kSearchAllType, Dword, "", 0},          {setting::kCheckPsRetouched, Dword, "", 0},
    {setting::kRetouchProgram, Text, "Photoshop", 0}, {setting::kCheckExifExistence, Dword, "", 0},
    {setting::kComboExifExistToggle, Dword, "", 0},   {setting::kIgnoreDirectory, Text, "", 0},
    {setting::kSampleFileName, Text, "DSC_1234", 0},
};

}  // namespace

const SettingDefinition* SettingDefinitions(size_t& count) {
    count = std::size(kDefinitions);
    return kDefinitions;
}

const SettingDefinition* FindSetting(std::string_view name) {
    for (const SettingDefinition& definition : kDefinitions)
        if (name == definition.name) return &definition;
    return nullptr;
}

std::string ReadSettingText(const SettingsStore& store, const char* name) {
    const SettingDefinition* definition = FindSetting(name);
    return store.ReadString(name, definition ? definition->textDefault : "");
}

uint32_t ReadSettingNumber(const SettingsStore& store, const char* name) {
    const SettingDefinition* definition = FindSetting(name);
    return store.ReadDword(name, definition ? definition->numberDefault : 0);
}

}  // namespace sorvane
