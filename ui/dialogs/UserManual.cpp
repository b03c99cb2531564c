/*
 * Finds and opens the HTML manual. The path is a test override when one is set, otherwise a path
 * fixed at build time and taken relative to the program's folder. Open checks that the file exists
 * before asking the desktop to show it, and tells the user in a message when either step fails.
 */
#include "ui/dialogs/UserManual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "ui/framework/MessageBox.h"

namespace sorvane::user_manual {

namespace {
std::string& PathOverride() {
    static std::string path;
    return path;
}

std::string InstalledPath() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString page =
        QDir::cleanPath(programFolder.filePath(QStringLiteral(SORVANE_MANUAL_FROM_PROGRAM)));
    // Kept in the file system's own encoding, which Open decodes back before using it.
    return QFile::encodeName(page).toStdString();
}
}  // namespace

std::string Path() { return PathOverride().empty() ? InstalledPath() : PathOverride(); }

bool Open(QWidget* owner) {
    const std::string page = Path();
    const QString decoded = QFile::decodeName(page.c_str());
    if (!QFileInfo(decoded).isFile()) {
        MessageBox(owner, kMissing + page);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(decoded))) {
        MessageBox(owner, kNoBrowser + page);
        return false;
    }
    return true;
}

void SetPathOverride(const std::string& path) { PathOverride() = path; }

}  // namespace sorvane::user_manual
