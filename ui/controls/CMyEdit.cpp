/*
 * Lets an edit field take a path dropped from the file manager. Drag events are accepted whenever
 * the data holds URLs. The drop turns the URLs into local file-name bytes and hands them to
 * DropPaths, which checks count, kind and length, shows the path and, when a setting name is
 * given, writes it to the settings store. Each refusal is told in a message box on the field's
 * window.
 */
#include "ui/controls/CMyEdit.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <string>

#include "platform/FolderOps.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/framework/ControlText.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/UnstoredSetting.h"

namespace sorvane {

namespace {
// Each URL becomes its local file path in the platform's file-name encoding, so the length check
// below counts the bytes the file system sees.
std::vector<std::string> LocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}
}  // namespace

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {}

void CMyEdit::dragEnterEvent(QDragEnterEvent* event) {
    // Any list of URLs is accepted here, however many items it holds; a count other than one is
    // refused only at the drop, with a message.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void CMyEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

// The field's own drop handling (inserting dropped text) is never used.
void CMyEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    DropPaths(LocalPaths(event->mimeData()));
}

std::string CMyEdit::PathTooLongMessage(size_t limitBytes) {
    return "경로가 " + std::to_string(limitBytes) +
           "바이트를 넘는 폴더나 파일은 사용할 수 없습니다";
}

size_t CMyEdit::PathLimit() const {
    // With no setting the platform's own limit applies; otherwise the limit is the byte capacity
    // of the setting, so the length allowed matches what the setting can hold.
    return settingName.empty() ? kMaxPathBytes : MaxTextBytes(settingName);
}

void CMyEdit::Refuse(const std::string& message) { MessageBox(window(), message); }

void CMyEdit::DropPaths(const std::vector<std::string>& paths) {
    if (paths.size() != 1) {
        Refuse(kDropOneOnly);
        return;
    }
    // Any acceptKind other than the two kinds ends the drop silently, with no message.
    if (acceptKind != kAcceptFolder && acceptKind != kAcceptFile) {
        return;
    }
    const std::string& path = paths.front();
    // Before the file system is asked: it cannot look up a path beyond its own limit.
    if (path.size() > PathLimit()) {
        Refuse(PathTooLongMessage(PathLimit()));
        return;
    }
    const bool folder = IsFolder(path);
    if (acceptKind == kAcceptFolder && !folder) {
        Refuse(kFoldersOnly);
        return;
    }
    if (acceptKind == kAcceptFile && folder) {
        Refuse(kFilesOnly);
        return;
    }
    SetControlText(this, path);
    if (!settingName.empty()) {
        SettingsStore store;
        // A failed write leaves the path shown in the field and reports that the setting was not
        // kept.
        if (!store.WriteString(settingName, path)) TellUnstoredSetting(this, store);
    }
}

}  // namespace sorvane
