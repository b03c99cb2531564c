/*
 * Picks the first of three family names that the font database lists, ignoring case, and makes a
 * 9-point sans-serif font from it.
 */
#include "ui/artwork/DialogFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace sorvane {

namespace {
constexpr int kPointSize = 9;

QString DialogFontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"굴림", "Gulim", "NanumGothic"}) {
        if (installed.contains(QString::fromUtf8(family), Qt::CaseInsensitive)) {
            return QString::fromUtf8(family);
        }
    }
    return QStringLiteral("NanumGothic");
}
}  // namespace

QFont DialogFont() {
    // The family is looked up once, on the first call. If none of the names is installed, the
    // fallback name is still used and the SansSerif hint steers Qt's substitute.
    static const QString family = DialogFontFamily();
    QFont font(family, kPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont DefaultGuiFont() { return DialogFont(); }

}  // namespace sorvane
