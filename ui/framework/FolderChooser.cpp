/*
 * Routes every folder choice through a replaceable hook held in a function-local static, falling
 * back to Qt's directory dialog when the hook is empty.
 */
#include "ui/framework/FolderChooser.h"

#include <QFile>
#include <QFileDialog>

namespace sorvane {

namespace {
FolderChooserHook& CurrentHook() {
    static FolderChooserHook hook;
    return hook;
}

std::string ShowPlatformChooser(const FolderRequest& request) {
    const QString chosen = QFileDialog::getExistingDirectory(
        request.owner, QString::fromUtf8(request.title),
        QFile::decodeName(request.startFolder.c_str()), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string; a chosen path is turned back into the file
    // system's local encoding, the reverse of decodeName on the start folder.
    if (chosen.isEmpty()) {
        return {};
    }
    return QFile::encodeName(chosen).toStdString();
}
}  // namespace

std::string ChooseFolder(QWidget* owner, const std::string& title, const std::string& startFolder) {
    const FolderRequest request{owner, title, startFolder};
    if (CurrentHook()) {
        return CurrentHook()(request);
    }
    return ShowPlatformChooser(request);
}

FolderChooserHook SetFolderChooserHook(FolderChooserHook hook) {
    FolderChooserHook previous = std::move(CurrentHook());
    CurrentHook() = std::move(hook);
    return previous;
}

}  // namespace sorvane
