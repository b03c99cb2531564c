#pragma once

#include <QObject>

#include <functional>
#include <string>

class QSocketNotifier;
class QWidget;

namespace sorvane {

class InstanceChannel;

// Listens on the instance channel from the window's event loop and hands each folder that a
// second start of the program sends over to `take`.
class HandedFolderWatcher : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(const std::string& folder)>;

    HandedFolderWatcher(InstanceChannel& channel, Take take, QObject* parent = nullptr);

private:
    void OnSenderWaiting();

    InstanceChannel& channel_;
    Take take_;
    QSocketNotifier* notifier_ = nullptr;
};

// Shows the window in front of the others and makes it the active one; a modal dialog open over
// it comes along in front of it.
void BringToFront(QWidget& window);

}  // namespace sorvane
