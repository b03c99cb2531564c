/*
 * Queues texts posted from any thread onto the window's thread and shows them one box at a time. A
 * continuation given to ThenRun waits until the queue is empty, and Close drops both the queue and
 * the continuation.
 */
#include "ui/dialogs/WorkerMessages.h"

#include <QMetaObject>
#include <QWidget>

#include <utility>

#include "ui/framework/MessageBox.h"

namespace sorvane {

void WorkerMessages::Post(const std::string& text) {
    QMetaObject::invokeMethod(
        &window_, [this, text] { Show(text); }, Qt::QueuedConnection);
}

void WorkerMessages::Show(const std::string& text) {
    waiting_.push_back(text);
    // A Show that arrives while the loop below is still showing boxes only queues its text, and
    // that loop picks it up.
    if (showing_) {
        return;  // the box up now shows it next
    }
    showing_ = true;
    while (!waiting_.empty() && !closed_) {
        const std::string next = waiting_.front();
        waiting_.pop_front();
        MessageBox(&window_, next);
    }
    showing_ = false;
    if (next_ && !closed_) {
        // next_ is cleared before the call, so the continuation may set a new one.
        std::exchange(next_, nullptr)();
    }
}

void WorkerMessages::ThenRun(std::function<void()> next) {
    if (closed_) {
        return;
    }
    if (showing_) {
        next_ = std::move(next);
        return;
    }
    next();
}

void WorkerMessages::Close() {
    closed_ = true;
    next_ = nullptr;
}

}  // namespace sorvane
