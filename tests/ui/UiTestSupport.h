#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/FolderChooser.h"
#include "ui/framework/MessageBox.h"

namespace sorvane::testing {

// The settings home of the engine's tests serves the windows' tests too.
using ScopedSettingsHome = ScopedConfigHome;

// A value as the store holds it, or a marker that no stored value or default is mistaken for.
inline constexpr uint32_t kMissingNumber = 0xBAD;
inline constexpr const char* kMissingText = "<missing>";
inline uint32_t StoredNumber(const char* name) {
    return SettingsStore().ReadDword(name, kMissingNumber);
}
inline std::string StoredText(const char* name) {
    return SettingsStore().ReadString(name, kMissingText);
}

// The tooltip of a list's cell, as the pointer resting on it brings it; empty when it gives none.
inline QString TooltipOf(QAbstractItemView& list, int row, int column) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return "<the last tip stays>";
    list.show();
    QCoreApplication::processEvents();
    const QPoint at = list.visualRect(list.model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A dialog shown as its caller opens it, and the user's ways with its controls.
template <class DialogClass>
struct OpenDialog {
    OpenDialog() {
        dialog.Create();
        QCoreApplication::processEvents();
    }
    void Click(int id) {
        QTest::mouseClick(dialog.template Control<QAbstractButton>(id), Qt::LeftButton);
    }
    QLineEdit& Field(int id) { return *dialog.template Control<QLineEdit>(id); }
    // Replaces the whole text of a field as typed.
    void Retype(int id, const char* text) {
        Field(id).selectAll();
        QTest::keyClick(&Field(id), Qt::Key_Delete);
        QTest::keyClicks(&Field(id), text);
    }

    DialogClass dialog;
};

// The ways a user ends a dialog: its closing button, Enter, Esc or the window's close box.
enum class CloseWay { Button, Enter, Escape, CloseBox };

// Ends `dialog` the way `way` says: clicks its button `buttonId`, presses Enter or Esc in
// `keyTarget` (where the focus stands; the dialog itself where null) or closes it by its close
// box. Returns whether the window agreed to close (always true but for the close box).
inline bool CloseDialog(Dialog& dialog, CloseWay way, int buttonId, QWidget* keyTarget = nullptr) {
    QWidget* const keys = keyTarget != nullptr ? keyTarget : &dialog;
    switch (way) {
        case CloseWay::Button: dialog.Control<QAbstractButton>(buttonId)->click(); return true;
        case CloseWay::Enter: QTest::keyClick(keys, Qt::Key_Return); return true;
        case CloseWay::Escape: QTest::keyClick(keys, Qt::Key_Escape); return true;
        case CloseWay::CloseBox: return dialog.close();
    }
    return false;
}

// Takes the place of the message box for the object's life: records every request and
// answers with `answer`.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = IDOK) {
        previous_ = SetMessageBoxHook([this, answer](const MessageRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    ~MessageRecorder() { SetMessageBoxHook(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<MessageRequest> requests;

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& request : requests) texts.push_back(request.text);
        return texts;
    }

private:
    MessageBoxHook previous_;
};

// Takes the place of the folder chooser for the object's life: records every request and
// answers with the next of the queued paths ("" = cancelled, also once the queue is empty).
class FolderChooserRecorder {
public:
    FolderChooserRecorder() {
        previous_ = SetFolderChooserHook([this](const FolderRequest& request) {
            requests.push_back(request);
            if (answers.empty()) return std::string();
            std::string answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~FolderChooserRecorder() { SetFolderChooserHook(std::move(previous_)); }
    FolderChooserRecorder(const FolderChooserRecorder&) = delete;
    FolderChooserRecorder& operator=(const FolderChooserRecorder&) = delete;

    std::deque<std::string> answers;
    std::vector<FolderRequest> requests;

private:
    FolderChooserHook previous_;
};

// Acts on the next modal dialog of class DialogClass from inside its modal loop, once it is
// shown: arm it, then do what opens the dialog. Ran() tells whether the dialog came up.
template <class DialogClass>
class WhenModalOpens {
public:
    explicit WhenModalOpens(std::function<void(DialogClass&)> act, int timeoutMs = 20000)
        : state_(std::make_shared<State>()) {
        state_->act = std::move(act);
        state_->timer = new QTimer();
        state_->timer->setInterval(5);
        state_->waited.start();
        QObject::connect(state_->timer, &QTimer::timeout, [state = state_, timeoutMs] {
            auto* dialog = qobject_cast<DialogClass*>(QApplication::activeModalWidget());
            if (dialog != nullptr && dialog->isVisible()) {
                state->timer->stop();
                state->ran = true;
                state->act(*dialog);
            } else if (state->waited.elapsed() > timeoutMs) {
                state->timer->stop();
            }
        });
        state_->timer->start();
    }
    ~WhenModalOpens() { delete state_->timer; }
    WhenModalOpens(const WhenModalOpens&) = delete;
    WhenModalOpens& operator=(const WhenModalOpens&) = delete;

    bool Ran() const { return state_->ran; }

private:
    struct State {
        std::function<void(DialogClass&)> act;
        QTimer* timer = nullptr;
        QElapsedTimer waited;
        bool ran = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace sorvane::testing

Q_DECLARE_METATYPE(sorvane::testing::CloseWay)
