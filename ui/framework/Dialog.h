#pragma once

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/framework/ControlBinding.h"
#include "ui/framework/DialogResult.h"
#include "ui/framework/DialogTemplate.h"
#include "ui/framework/EventMap.h"

class QButtonGroup;
class QScrollArea;
class QTimer;

namespace sorvane {

class ClientArea;
class DynamicLayout;
class StoredControls;
struct StoredControl;

// The check state of a check box or radio button.
enum class CheckState { Unchecked, Checked };

// Base of every window: builds its controls from a template at fixed places, reaches them by
// id and routes their events to the handler table of the derived dialog.
//
// A dialog is constructed with its template and the bindings of its own control classes, then
// connects its handler table in its constructor:
//
//     CKeywordInsertDlg::CKeywordInsertDlg(QWidget* parent)
//         : Dialog(kTemplate, kBindings, parent) { ConnectEvents(this, EventMap()); }
//
// Enter presses the focused push button, otherwise it is the command IDOK; Esc is the command
// IDCANCEL, and so is the close box (or the window manager's close, Alt+F4) unless the table has
// an Event::Close entry. A command without a handler ends the dialog with its id.
//
// A dialog opens at its template's size. On a screen too small for it (a laptop at a scale
// factor of 2), its lists first give up height as its layout rows say, then what still does not
// fit scrolls: the controls move onto a client area inside a scroll area as large as the screen
// allows.
//
// A dialog whose check boxes, options and fields show settings lists them in one table of
// StoredControl rows and binds it in its constructor (BindStoredControls, before
// ConnectEvents); its initialisation shows them with ShowStoredControls. The dialog then writes
// handlers only for what a change does beyond storing the setting.
class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(const DialogTemplate& dialogTemplate, std::span<const ControlBinding> bindings = {},
           QWidget* parent = nullptr);
    ~Dialog() override;

    // Runs the dialog modally (initialising it first) and returns how it ended.
    int DoModal();
    // Initialises and shows the dialog without a modal loop (tests, the render tool).
    void Create();
    void EndDialog(int result);

    // The control of an id as its class, or nullptr when there is none of that class.
    template <class WidgetClass>
    WidgetClass* Control(int id) const {
        return qobject_cast<WidgetClass*>(ControlWidget(id));
    }
    QWidget* ControlWidget(int id) const;

    void SetText(int id, const std::string& bytes);
    std::string Text(int id) const;
    void SetTitle(const std::string& bytes);
    void Enable(int id);
    void Disable(int id);
    // Enables the control exactly when `enabled` holds.
    void SetEnabled(int id, bool enabled);
    bool IsEnabled(int id) const;
    void Hide(int id);
    bool IsVisible(int id) const;
    void SetFocus(int id);
    bool IsChecked(int id) const;
    void SetCheck(int id, CheckState state);

    // Drop-down lists: items are appended, or inserted in byte order with Style::Sorted.
    int AddString(int id, const std::string& bytes);
    int CurSel(int id) const;           // -1 without a selection
    void SetCurSel(int id, int index);  // an index out of range clears the selection

    // Timers fire Event::Timer with their id every `milliseconds` until killed; setting a
    // running timer again re-arms it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    // Private messages, handled by Event::Message entries of the number. PostMessage may be
    // called from any thread while the dialog lives; the handler runs on the dialog's thread.
    // SendMessage from another thread waits until the handler has run, so the dialog's thread
    // must not be waiting for the sender meanwhile.
    void PostMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0);
    void SendMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0);

    // The command of a button or of Enter (IDOK) and Esc (IDCANCEL).
    void OnCommand(int id);

    // A picture repeated over the whole client area, under the controls; texts, check boxes
    // and pictures draw no background of their own, so it shows through them.
    void SetBackgroundImage(const QPixmap& tile);
    // Whether the controls scroll because the dialog is larger than its screen allows.
    bool Scrolls() const { return scrollArea_ != nullptr; }

public slots:
    void accept() override;
    void reject() override;

protected:
    template <class DialogClass>
    void ConnectEvents(DialogClass* self,
                       std::span<const EventEntry<std::type_identity_t<DialogClass>>> entries) {
        for (const EventEntry<DialogClass>& entry : entries) {
            if (entry.messageHandler != nullptr) {
                const auto handler = entry.messageHandler;
                AddHandler(entry.event, entry.id,
                           [self, handler](intptr_t w, intptr_t l) { (self->*handler)(w, l); });
            } else {
                const auto handler = entry.handler;
                AddHandler(entry.event, entry.id,
                           [self, handler](intptr_t, intptr_t) { (self->*handler)(); });
            }
        }
    }

    // Stores each control of the table when the user changes it, before the handlers of the
    // dialog's own table run for that change. Called once, in the constructor.
    void BindStoredControls(std::span<const StoredControl> table);
    // Shows the stored value of every bound control.
    void ShowStoredControls();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = std::function<void(intptr_t, intptr_t)>;

    void BuildControls(const DialogTemplate& dialogTemplate,
                       std::span<const ControlBinding> bindings);
    void AddToRadioGroup(const ControlSpec& entry, QWidget* widget);
    void WireControl(int id, QWidget* widget);
    void AddHandler(Event event, int id, Handler handler);
    bool Dispatch(Event event, int id, intptr_t wParam = 0, intptr_t lParam = 0);
    void Initialise();
    void FitToScreen();
    void SetClientSize(QSize size);
    void ScrollControls(QSize clientSize, QSize room);

    std::map<int, QWidget*> controls_;
    std::multimap<std::pair<Event, int>, Handler> handlers_;
    std::map<int, QTimer*> timers_;
    QButtonGroup* radioGroup_ = nullptr;
    bool initialised_ = false;
    bool resizable_ = false;
    QSize templateSize_;
    QPixmap background_;
    QScrollArea* scrollArea_ = nullptr;     // only while the controls scroll
    ClientArea* scrolledClient_ = nullptr;  // the scroll area's content
    std::unique_ptr<DynamicLayout> layout_;
    std::unique_ptr<StoredControls> storedControls_;
};

}  // namespace sorvane
