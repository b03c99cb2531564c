#pragma once

#include <deque>
#include <functional>
#include <string>

class QWidget;

namespace sorvane {

// The message boxes a worker thread asks a window for. The worker does not wait for them: they
// are shown on the window's thread one after the other, in the order asked, each owned by the
// window; and what the window does once the worker has ended waits until the last one is
// answered, so that a box never stands over a window that has moved on or gone.
class WorkerMessages {
public:
    explicit WorkerMessages(QWidget& window) : window_(window) {}

    // From any thread.
    void Post(const std::string& text);
    // On the window's thread: runs next at once, or when the last box is answered.
    void ThenRun(std::function<void()> next);
    // On the window's thread, when it closes: no box is shown any more and nothing waits.
    void Close();

private:
    void Show(const std::string& text);

    QWidget& window_;
    std::deque<std::string> waiting_;  // not shown yet, oldest first
    bool showing_ = false;
    std::function<void()> next_;
    bool closed_ = false;
};

}  // namespace sorvane
