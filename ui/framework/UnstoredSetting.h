#pragma once

#include <QWidget>

namespace sorvane {

class SettingsStore;

// Tells the user, in a message box owned by owner, why the store's last write stored nothing
// when the settings file was the cause (unreadable, unwritable, a disk full): the message names
// the file and the system's reason. Other refusals (a text too long for its value) are the
// caller's to word. True when a message was shown.
bool TellUnstoredSetting(QWidget* owner, const SettingsStore& store);

}  // namespace sorvane
