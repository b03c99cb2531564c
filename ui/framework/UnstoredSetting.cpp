/*
 * Shows a message only when the settings file made the last write fail, and returns whether it
 * did.
 */
#include "ui/framework/UnstoredSetting.h"

#include <string>

#include "settings/SettingsStore.h"
#include "ui/framework/MessageBox.h"

namespace sorvane {
namespace {
constexpr const char* kSettingNotStored = "설정을 저장하지 못했습니다.";
}  // namespace

bool TellUnstoredSetting(QWidget* owner, const SettingsStore& store) {
    const SettingsWriteError& error = store.LastWriteError();
    // Any other cause stays silent here, for the caller to word.
    if (error.GetCause() != SettingsWriteError::Cause::File) return false;
    MessageBox(owner, std::string(kSettingNotStored) + "\n\n" + error.KoreanText());
    return true;
}

}  // namespace sorvane
