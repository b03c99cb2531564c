/*
 * Turns readability of the instance channel's descriptor into calls of the take function, and
 * separately brings a window to the front together with any modal dialog open over it.
 */
#include "ui/framework/HandedFolderWatcher.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "platform/InstanceChannel.h"

namespace sorvane {

HandedFolderWatcher::HandedFolderWatcher(InstanceChannel& channel, Take take, QObject* parent)
    : QObject(parent), channel_(channel), take_(std::move(take)) {
    // Without a listening channel no notifier is created, so take is never called.
    if (!channel_.IsListening()) return;
    notifier_ = new QSocketNotifier(channel_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HandedFolderWatcher::OnSenderWaiting);
}

// Taking a folder may show a message; a folder sent meanwhile waits for it to be closed.
void HandedFolderWatcher::OnSenderWaiting() {
    const std::optional<std::string> folder = channel_.Receive();
    if (!folder) return;
    // Disabling the notifier while take runs keeps a nested event loop, such as a message box,
    // from handling another folder before take returns.
    notifier_->setEnabled(false);
    take_(*folder);
    notifier_->setEnabled(true);
}

void BringToFront(QWidget& window) {
    if (window.isMinimized()) {
        window.showNormal();
    } else {
        window.show();
    }
    window.raise();
    window.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &window) {
        modal->raise();
        modal->activateWindow();
    }
}

}  // namespace sorvane
