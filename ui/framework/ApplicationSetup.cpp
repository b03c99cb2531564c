/*
 * Sets the application-wide name, desktop entry, icon and font, then switches Qt's built-in texts
 * to Korean by loading Qt's qtbase translation for the Korean locale.
 */
#include "ui/framework/ApplicationSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/DialogFont.h"
#include "ui/artwork/ResourceIds.h"
#include "ui/framework/DialogResult.h"

namespace sorvane {

void SetUpApplication(QApplication& application) {
    QApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QApplication::setDesktopFileName(QStringLiteral("sorvane"));
    QApplication::setWindowIcon(LoadIcon(IDR_MAINFRAME));
    QApplication::setFont(DialogFont());
    LoadKoreanQtTexts(application);
}

bool LoadKoreanQtTexts(QApplication& application) {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    // Set whether or not the translation is found, so the default locale is Korean even when the
    // file is missing.
    QLocale::setDefault(korean);
    // The application owns it once it is installed; it is deleted here when no file for the locale
    // is found.
    auto* translator = new QTranslator(&application);
    if (!translator->load(korean, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace sorvane
