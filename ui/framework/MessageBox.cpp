/*
 * Shows a modal plain-text message box through Qt unless a hook is installed, in which case the
 * request goes to the hook and no box appears. The hook is one function-local static that
 * MessageBox reads and SetMessageBoxHook replaces.
 */
#include "ui/framework/MessageBox.h"

#include <QMessageBox>

namespace sorvane {

namespace {
// The first call creates the empty hook, so MessageBox works before any hook has been set.
MessageBoxHook& CurrentHook() {
    static MessageBoxHook hook;
    return hook;
}

int ShowPlatformBox(const MessageRequest& request) {
    QMessageBox box(request.owner);
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(QString::fromUtf8(request.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(request.text));
    if (request.buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    const int answer = box.exec();
    // Closing an OK-only box, even by Escape, gives IDOK; in an OK/Cancel box every answer but OK,
    // Escape included, gives IDCANCEL.
    return answer == QMessageBox::Ok || request.buttons == MessageButtons::Ok ? IDOK : IDCANCEL;
}
}  // namespace

int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
               MessageButtons buttons) {
    const MessageRequest request{owner, text, caption, buttons};
    if (CurrentHook()) {
        return CurrentHook()(request);
    }
    return ShowPlatformBox(request);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    // The old hook is moved out before the new one goes in, so the caller can put it back later.
    MessageBoxHook previous = std::move(CurrentHook());
    CurrentHook() = std::move(hook);
    return previous;
}

}  // namespace sorvane
