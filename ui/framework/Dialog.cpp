/*
 * Builds a modal dialog from a template and routes everything its controls do to handlers keyed by
 * event and control id. Each entry becomes a widget through CreateControl and is kept by its
 * template id; WireControl turns Qt signals and filtered events into Dispatch calls, and
 * AddHandler registers the handlers. Buttons, Enter, Esc, the close box, accept and reject all
 * reach OnCommand, which ends the dialog on IDOK or IDCANCEL only when no handler took the click.
 * Handlers must be added before DoModal or Create, whose Initialise fits the dialog to the screen
 * once and then dispatches Init, where a handler may end the dialog before it shows.
 */
#include "ui/framework/Dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include "ui/artwork/DialogFont.h"
#include "ui/framework/ClientArea.h"
#include "ui/framework/ControlFactory.h"
#include "ui/framework/ControlText.h"
#include "ui/framework/DialogUnits.h"
#include "ui/framework/DynamicLayout.h"
#include "ui/framework/ScreenRoom.h"
#include "ui/framework/StoredControls.h"

namespace sorvane {

namespace {

// Searches the bindings in order for the entry's id; a null factory means the standard widget is
// used.
ControlBinding::Factory BoundFactory(std::span<const ControlBinding> bindings, int id) {
    for (const ControlBinding& binding : bindings) {
        if (binding.id == id) {
            return binding.create;
        }
    }
    return nullptr;
}

Qt::WindowFlags FlagsFor(unsigned style) {
    // CustomizeWindowHint lets only the listed buttons appear: a close button needs SystemMenu,
    // and a maximize button needs Resizable.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if ((style & Style::SystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & Style::Resizable) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

bool IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QByteArray ItemBytes(const QComboBox* combo, int index) {
    return combo->itemData(index, Qt::UserRole).toByteArray();
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, std::span<const ControlBinding> bindings,
               QWidget* parent)
    : QDialog(parent, FlagsFor(dialogTemplate.style)),
      resizable_((dialogTemplate.style & Style::Resizable) != 0),
      templateSize_(DialogUnitsToPixelsX(dialogTemplate.width),
                    DialogUnitsToPixelsY(dialogTemplate.height)) {
    setFont(DialogFont());
    setWindowTitle(QString::fromUtf8(dialogTemplate.title));
    // The window starts at the template's size converted to pixels; FitToScreen may shrink it
    // later.
    SetClientSize(templateSize_);
    setModal(true);
    BuildControls(dialogTemplate, bindings);
    // Made after BuildControls, since the layout finds its controls by id through ControlWidget.
    layout_ = std::make_unique<DynamicLayout>(dialogTemplate.layout,
                                              [this](int id) { return ControlWidget(id); });
}

Dialog::~Dialog() = default;

void Dialog::BuildControls(const DialogTemplate& dialogTemplate,
                           std::span<const ControlBinding> bindings) {
    for (const ControlSpec& entry : dialogTemplate.controls) {
        // Every entry passes through AddToRadioGroup, with or without an id, so an unnamed control
        // also ends a run of radios.
        QWidget* widget = CreateControl(entry, this, BoundFactory(bindings, entry.id));
        AddToRadioGroup(entry, widget);
        // Controls with a negative id are built and placed but never recorded or wired, so no
        // event is reported for them.
        if (entry.id >= 0) {
            controls_[entry.id] = widget;
            WireControl(entry.id, widget);
        }
    }
}

// Radios that follow each other in the template form one group, which Style::Group ends and
// any other control interrupts.
void Dialog::AddToRadioGroup(const ControlSpec& entry, QWidget* widget) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (radio == nullptr) {
        // Any control that is not a radio breaks the run, so the next radio starts a fresh group.
        radioGroup_ = nullptr;
        return;
    }
    if (radioGroup_ == nullptr || (entry.style & Style::Group) != 0) {
        radioGroup_ = new QButtonGroup(this);
        radioGroup_->setExclusive(true);
    }
    radioGroup_->addButton(radio);
}

void Dialog::WireControl(int id, QWidget* widget) {
    // Checked first, so check boxes and radio buttons report clicks through OnCommand, as push
    // buttons do.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, id] { Dispatch(Event::TextChanged, id); });
        // The filter reports focus loss, and for multi-line fields it also turns Enter into IDOK.
        edit->installEventFilter(this);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(edit, &QPlainTextEdit::textChanged, this,
                [this, id] { Dispatch(Event::TextChanged, id); });
        edit->installEventFilter(this);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Only the user's pick is reported; selecting by program is silent.
        connect(combo, &QComboBox::activated, this,
                [this, id] { Dispatch(Event::SelectionChanged, id); });
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, id] { Dispatch(Event::SelectionChanged, id); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this, id] { Dispatch(Event::DoubleClicked, id); });
    } else if (qobject_cast<QLabel*>(widget) != nullptr &&
               widget->property(kReportsClicksProperty).toBool()) {
        // Labels report clicks only when their template set the Notify style.
        widget->installEventFilter(this);
    }
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The id is -1 when the watched object is not a widget; a widget without the id property reads
    // as 0.
    const int id = widget != nullptr ? widget->property(kControlIdProperty).toInt() : -1;
    switch (event->type()) {
        case QEvent::FocusOut: Dispatch(Event::FocusLost, id); break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (qobject_cast<QLabel*>(widget) != nullptr && mouse->button() == Qt::LeftButton &&
                widget->rect().contains(mouse->position().toPoint())) {
                Dispatch(Event::Clicked, id);
            }
            break;
        }
        case QEvent::KeyPress: {
            // A multi-line field takes a new line only with Ctrl+Enter; Enter alone is the
            // dialog's, as in the platform's dialogs.
            auto* key = static_cast<QKeyEvent*>(event);
            if (qobject_cast<QPlainTextEdit*>(widget) != nullptr && IsEnterKey(key) &&
                !(key->modifiers() & Qt::ControlModifier)) {
                OnCommand(IDOK);
                return true;
            }
            break;
        }
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    // Esc with a modifier held falls through to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        OnCommand(IDCANCEL);
        return;
    }
    if (IsEnterKey(event)) {
        // Enter presses the focused push button if it is enabled; otherwise Enter means IDOK.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused != nullptr && focused->isEnabled()) {
            focused->click();
        } else {
            OnCommand(IDOK);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box is a command of its own, so a dialog may keep Esc from ending it and still end
// by its close box.
void Dialog::closeEvent(QCloseEvent* event) {
    // A hidden dialog, such as one that has already ended, closes without asking its handlers.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // A Close handler decides for itself; without one, the close box acts as IDCANCEL.
    if (!Dispatch(Event::Close, 0)) {
        OnCommand(IDCANCEL);
    }
    if (isVisible()) {
        event->ignore();  // the dialog chose to stay
    }
}

void Dialog::paintEvent(QPaintEvent* event) {
    if (background_.isNull()) {
        QDialog::paintEvent(event);
        return;
    }
    PaintTiledBackground(*this, background_);
}

void Dialog::SetBackgroundImage(const QPixmap& tile) {
    background_ = tile;
    // In scrolled mode the client area paints the picture, so it gets the tile too.
    if (scrolledClient_ != nullptr) scrolledClient_->SetBackgroundImage(tile);
    update();
}

void Dialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (scrollArea_ != nullptr) {
        scrollArea_->setGeometry(rect());  // the controls keep their places in the client area
    } else if (layout_) {
        // Controls move by the difference from the template size; for a window 40 pixels wider
        // than its template, Apply gets a delta of 40 by 0.
        layout_->Apply(size() - templateSize_);
    }
}

void Dialog::SetClientSize(QSize size) {
    if (resizable_) {
        // A resizable dialog may grow but never shrink below this size; a fixed dialog is pinned
        // to it.
        setMinimumSize(size);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

// What the screen lacks in height the lists give up first, down to a few lines each; what is
// still too large scrolls.
void Dialog::FitToScreen() {
    const QSize room = ClientRoom(*this);
    // Example: a 500-pixel template with 400 pixels of room is 100 short. If the lists can spare
    // 60, the client becomes 440 high, which is still too tall, so the controls scroll.
    const int shortage = templateSize_.height() - room.height();
    const QSize client(templateSize_.width(),
                       templateSize_.height() - std::clamp(shortage, 0, layout_->HeightToSpare()));
    if (client != templateSize_) {
        SetClientSize(client);
        layout_->Apply(client - templateSize_);
    }
    if (client.width() > room.width() || client.height() > room.height()) {
        ScrollControls(client, room);
    }
}

void Dialog::ScrollControls(QSize clientSize, QSize room) {
    scrolledClient_ = new ClientArea(background_);
    scrolledClient_->setFont(font());
    // In their order, which is the order they are drawn in: frames stay behind.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Only child widgets move; top-level windows parented here stay, and so do non-widget
        // children such as button groups and timers.
        if (widget == nullptr || widget->isWindow()) continue;
        const bool hidden = widget->isHidden();
        // setParent hides a widget, so its earlier visibility is restored right after.
        widget->setParent(scrolledClient_);
        widget->setVisible(!hidden);
    }
    scrolledClient_->setFixedSize(clientSize);
    // Created after the loop, so the scroll area itself is not moved into the client area.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidget(scrolledClient_);

    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    QSize window = clientSize;
    // A vertical bar takes width, and that extra width may in turn need a horizontal bar, which
    // takes height; the result never exceeds the room.
    if (clientSize.height() > room.height()) window.rwidth() += bar;
    if (window.width() > room.width()) window.rheight() += bar;
    window = window.boundedTo(room);
    if (resizable_) {
        setMinimumSize(window);
        resize(window);
    } else {
        setFixedSize(window);
    }
    scrollArea_->setGeometry(QRect(QPoint(), window));
}

void Dialog::BindStoredControls(std::span<const StoredControl> table) {
    storedControls_ = std::make_unique<StoredControls>(*this, table);
    for (const StoredControl& row : table) {
        // Each row is stored when its own storing event fires for its control.
        AddHandler(StoredControls::StoringEvent(row.how), row.id,
                   [this, &row](intptr_t, intptr_t) { storedControls_->Store(row); });
    }
}

void Dialog::ShowStoredControls() {
    if (storedControls_) {
        storedControls_->ShowAll();
    }
}

void Dialog::accept() { OnCommand(IDOK); }

void Dialog::reject() { OnCommand(IDCANCEL); }

void Dialog::OnCommand(int id) {
    // A Clicked handler for the id replaces the default. Only an unhandled IDOK or IDCANCEL ends
    // the dialog; other ids do nothing.
    if (Dispatch(Event::Clicked, id)) {
        return;
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(id);
    }
}

void Dialog::AddHandler(Event event, int id, Handler handler) {
    handlers_.emplace(std::make_pair(event, id), std::move(handler));
}

bool Dialog::Dispatch(Event event, int id, intptr_t wParam, intptr_t lParam) {
    // Returns true when any handler matched, which lets OnCommand and closeEvent skip their
    // defaults.
    const auto [first, last] = handlers_.equal_range(std::make_pair(event, id));
    if (first == last) {
        return false;
    }
    // Copied first: a handler may connect more handlers or end the dialog.
    std::vector<Handler> matching;
    for (auto it = first; it != last; ++it) {
        matching.push_back(it->second);
    }
    for (const Handler& handler : matching) {
        handler(wParam, lParam);
    }
    return true;
}

void Dialog::Initialise() {
    if (!initialised_) {
        // Set first, so a nested call does nothing and the dialog is fitted and set up only once.
        initialised_ = true;
        FitToScreen();
        // Result 0 marks the dialog as still open, so DoModal and Create can tell when an Init
        // handler ended it.
        setResult(0);
        Dispatch(Event::Init, 0);
    }
}

int Dialog::DoModal() {
    Initialise();
    if (result() != 0) {  // ended while initialising
        return result();
    }
    return exec();
}

void Dialog::Create() {
    Initialise();
    if (result() == 0) {
        // Shown without waiting; the dialog stays hidden if Init already ended it.
        show();
    }
}

void Dialog::EndDialog(int result) {
    for (auto& [id, timer] : timers_) {
        // Stopped so that no Timer event arrives after the dialog has ended.
        timer->stop();
    }
    done(result);
}

QWidget* Dialog::ControlWidget(int id) const {
    const auto found = controls_.find(id);
    // Null for unknown ids, and every id-based method below then does nothing or returns a neutral
    // value.
    return found == controls_.end() ? nullptr : found->second;
}

void Dialog::SetText(int id, const std::string& bytes) {
    if (QWidget* control = ControlWidget(id)) {
        SetControlText(control, bytes);
    }
}

std::string Dialog::Text(int id) const {
    const QWidget* control = ControlWidget(id);
    return control == nullptr ? std::string() : ControlText(control);
}

void Dialog::SetTitle(const std::string& bytes) {
    setWindowTitle(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void Dialog::Enable(int id) { SetEnabled(id, true); }

void Dialog::Disable(int id) { SetEnabled(id, false); }

void Dialog::SetEnabled(int id, bool enabled) {
    if (QWidget* control = ControlWidget(id)) {
        control->setEnabled(enabled);
    }
}

bool Dialog::IsEnabled(int id) const {
    const QWidget* control = ControlWidget(id);
    return control != nullptr && control->isEnabled();
}

void Dialog::Hide(int id) {
    if (QWidget* control = ControlWidget(id)) {
        control->hide();
    }
}

bool Dialog::IsVisible(int id) const {
    const QWidget* control = ControlWidget(id);
    return control != nullptr && !control->isHidden();
}

void Dialog::SetFocus(int id) {
    if (QWidget* control = ControlWidget(id)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

bool Dialog::IsChecked(int id) const {
    const auto* button = Control<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

void Dialog::SetCheck(int id, CheckState state) {
    auto* button = Control<QAbstractButton>(id);
    if (button == nullptr) {
        return;
    }
    const bool checked = state == CheckState::Checked;
    // Like the platform, clearing one radio of a group by program is allowed.
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted just for
    // this call.
    if (exclusive && !checked) group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked) group->setExclusive(true);
}

int Dialog::AddString(int id, const std::string& bytes) {
    auto* combo = Control<QComboBox>(id);
    if (combo == nullptr) {
        return -1;
    }
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    int index = combo->count();
    // Sorted lists insert after every item whose bytes compare less than or equal. With items a
    // and c, b goes to index 1, and a duplicate of c goes after c.
    if (combo->property(kSortedProperty).toBool()) {
        index = 0;
        while (index < combo->count() && ItemBytes(combo, index).toStdString() <= bytes) {
            ++index;
        }
    }
    // Shown as UTF-8, with the exact bytes kept as item data.
    combo->insertItem(index, QString::fromUtf8(data), data);
    return index;
}

int Dialog::CurSel(int id) const {
    const auto* combo = Control<QComboBox>(id);
    return combo == nullptr ? -1 : combo->currentIndex();
}

void Dialog::SetCurSel(int id, int index) {
    if (auto* combo = Control<QComboBox>(id)) {
        // An index out of range clears the selection rather than picking an item.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

void Dialog::SetTimer(int id, int milliseconds) {
    // One QTimer per id, made on first use and reused; calling again restarts it with the new
    // interval.
    QTimer*& timer = timers_[id];
    if (timer == nullptr) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { Dispatch(Event::Timer, id); });
    }
    timer->start(milliseconds);
}

void Dialog::KillTimer(int id) {
    const auto found = timers_.find(id);
    if (found != timers_.end()) {
        found->second->stop();
    }
}

void Dialog::PostMessage(int message, intptr_t wParam, intptr_t lParam) {
    // Returns at once from any thread, and the handlers run later on the dialog's thread.
    QMetaObject::invokeMethod(
        this,
        [this, message, wParam, lParam] { Dispatch(Event::Message, message, wParam, lParam); },
        Qt::QueuedConnection);
}

void Dialog::SendMessage(int message, intptr_t wParam, intptr_t lParam) {
    // On the dialog's own thread the handlers run at once; from another thread the caller blocks
    // until they have run.
    if (QThread::currentThread() == thread()) {
        Dispatch(Event::Message, message, wParam, lParam);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, message, wParam, lParam] { Dispatch(Event::Message, message, wParam, lParam); },
        Qt::BlockingQueuedConnection);
}

}  // namespace sorvane
