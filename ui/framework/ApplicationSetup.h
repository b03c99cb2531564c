#pragma once

class QApplication;

namespace sorvane {

// Readies the application for the windows, whatever the user's locale: its name (the caption
// of message boxes), desktop entry, icon and dialog font, and Qt's own texts (message-box
// buttons, the folder chooser) in Korean like the rest of the interface.
void SetUpApplication(QApplication& application);

// Loads Qt's Korean translation (Debian: qt6-translations-l10n) and makes Korean the default
// locale; whether the translation was found.
bool LoadKoreanQtTexts(QApplication& application);

}  // namespace sorvane
