/*
 * Turns one dialog template entry into a Qt widget. MakeWidget picks the widget class from the
 * entry's kind, using a bound subclass when a factory is given, and a per-kind helper sets it up
 * from the entry's style bits. CreateControl then tags the widget with its template id and with
 * the click and sorted flags that the dialog reads later. It sets the caption, places the widget
 * by converting dialog units to pixels, and applies the decoration, disabled and hidden styles.
 */
#include "ui/framework/ControlFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>

#include "ui/artwork/Artwork.h"
#include "ui/framework/ControlText.h"
#include "ui/framework/DialogUnits.h"
#include "ui/framework/LinkButton.h"

namespace sorvane {

namespace {

constexpr int kButtonIconSize = 16;
constexpr int kStaticIconSize = 32;

// True when any bit of `style` is set in the entry's style.
bool Has(const ControlSpec& entry, unsigned style) { return (entry.style & style) != 0; }

// Builds the kind's standard widget, or lets the bound factory build a subclass of it; in debug
// builds the qobject_cast checks that the bound class really derives from Standard.
template <class Standard>
Standard* Make(QWidget* parent, ControlBinding::Factory bound) {
    if (bound == nullptr) {
        return new Standard(parent);
    }
    QWidget* widget = bound(parent);
    auto* typed = qobject_cast<Standard*>(widget);
    Q_ASSERT_X(typed != nullptr, "CreateControl",
               "bound class does not derive from the kind's widget");
    return typed;
}

QWidget* MakeButton(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    auto* button = Make<QPushButton>(parent, bound);
    // Enter is the dialog's business: it presses the focused button or sends IDOK.
    button->setAutoDefault(false);
    // Only the DefPushButton kind is marked as the default button.
    button->setDefault(entry.kind == ControlKind::DefPushButton);
    // Image buttons show the entry's resource icon at 16 by 16 pixels.
    if (entry.kind == ControlKind::ImageButton) {
        button->setIcon(LoadIcon(entry.resource));
        button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    }
    return button;
}

QWidget* MakeLabel(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    auto* label = Make<QLabel>(parent, bound);
    // Plain text, so a caption that happens to contain markup is shown as written rather than as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment((Has(entry, Style::RightAlign) ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    return label;
}

QWidget* MakePicture(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    auto* picture = Make<QLabel>(parent, bound);
    if (entry.kind == ControlKind::Icon) {
        picture->setPixmap(LoadIcon(entry.resource).pixmap(kStaticIconSize, kStaticIconSize));
    } else {
        // Bitmaps are loaded for the parent's device pixel ratio.
        picture->setPixmap(LoadBitmap(entry.resource, parent->devicePixelRatioF()));
    }
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

QWidget* MakeFrame(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    auto* frame = Make<QFrame>(parent, bound);
    switch (entry.kind) {
        case ControlKind::EtchedLine: frame->setFrameStyle(QFrame::HLine | QFrame::Sunken); break;
        // A Plain box is drawn in the WindowText colour, which is swapped for the palette's Mid
        // colour to make the box grey.
        case ControlKind::GrayFrame: {
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            QPalette palette = frame->palette();
            palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
            frame->setPalette(palette);
            break;
        }
        // EtchedFrame, and any other kind routed here, gets a sunken box.
        default: frame->setFrameStyle(QFrame::Box | QFrame::Sunken); break;
    }
    return frame;
}

QWidget* MakeEdit(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    QWidget* edit = nullptr;
    if (Has(entry, Style::Multiline)) {
        auto* multiline = Make<QPlainTextEdit>(parent, bound);
        // Multi-line fields always show a vertical scroll bar, and Tab moves focus instead of
        // inserting a tab.
        multiline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        multiline->setTabChangesFocus(true);
        multiline->setReadOnly(Has(entry, Style::ReadOnly));
        edit = multiline;
    } else {
        auto* line = Make<QLineEdit>(parent, bound);
        line->setReadOnly(Has(entry, Style::ReadOnly));
        edit = line;
    }
    // Drops are accepted only with the AcceptFiles style.
    edit->setAcceptDrops(Has(entry, Style::AcceptFiles));
    return edit;
}

QWidget* MakeList(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    auto* list = Make<QTableView>(parent, bound);
    // Whole rows are selected, several at once unless SingleSelection is set, and cells are never
    // edited in place.
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(Has(entry, Style::SingleSelection)
                               ? QAbstractItemView::SingleSelection
                               : QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(Has(entry, Style::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
    return list;
}

QWidget* MakeProgressBar(const ControlSpec&, QWidget* parent, ControlBinding::Factory bound) {
    auto* bar = Make<QProgressBar>(parent, bound);
    // Bars start empty on a 0 to 100 scale with no percentage text.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* MakeWidget(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    switch (entry.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::FlatButton:
        case ControlKind::ImageButton: return MakeButton(entry, parent, bound);
        case ControlKind::CheckBox: return Make<QCheckBox>(parent, bound);
        case ControlKind::RadioButton: {
            auto* radio = Make<QRadioButton>(parent, bound);
            radio->setAutoExclusive(false);  // the dialog groups radios by template order
            return radio;
        }
        case ControlKind::GroupBox: return Make<QGroupBox>(parent, bound);
        case ControlKind::Label: return MakeLabel(entry, parent, bound);
        case ControlKind::Picture:
        case ControlKind::Icon: return MakePicture(entry, parent, bound);
        case ControlKind::EtchedFrame:
        case ControlKind::EtchedLine:
        case ControlKind::GrayFrame: return MakeFrame(entry, parent, bound);
        case ControlKind::Edit: return MakeEdit(entry, parent, bound);
        case ControlKind::DropDownList: return Make<QComboBox>(parent, bound);
        case ControlKind::ReportList: return MakeList(entry, parent, bound);
        case ControlKind::ProgressBar: return MakeProgressBar(entry, parent, bound);
        case ControlKind::LinkButton: return Make<LinkButton>(parent, bound);
    }
    return nullptr;
}

// Kinds that only enclose or separate other controls.
bool IsDecoration(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::EtchedFrame ||
           kind == ControlKind::EtchedLine || kind == ControlKind::GrayFrame;
}

// The closed list is as tall as its font needs; the template's height is that of the open list.
int DropDownHeight(const QWidget* combo) { return std::max(20, combo->fontMetrics().height() + 6); }

void Place(const ControlSpec& entry, QWidget* widget) {
    const QRect area = DialogUnitsToPixels(entry.x, entry.y, entry.width, entry.height);
    // Pictures and icons take their natural size at the template's top-left corner.
    if (entry.kind == ControlKind::Picture || entry.kind == ControlKind::Icon) {
        widget->setGeometry(QRect(area.topLeft(), widget->sizeHint()));
    } else if (entry.kind == ControlKind::DropDownList) {
        widget->setGeometry(area.x(), area.y(), area.width(), DropDownHeight(widget));
    } else if (entry.width == kAutoSize || entry.height == kAutoSize) {
        widget->adjustSize();
        widget->move(area.topLeft());
    } else if (entry.kind == ControlKind::Label) {
        // The units come from a font whose line is 12 pixels high; a taller substitute font
        // would lose the bottom of its descenders and underscores (a file name's "_").
        widget->setGeometry(area.x(), area.y(), area.width(),
                            std::max(area.height(), widget->fontMetrics().height()));
    } else {
        // Every other control fills its template rectangle exactly.
        widget->setGeometry(area);
    }
}

}  // namespace

QWidget* CreateControl(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound) {
    QWidget* widget = MakeWidget(entry, parent, bound);
    // All three properties are set on every control, so a style that is not set reads back as
    // false rather than as an invalid value.
    widget->setProperty(kControlIdProperty, entry.id);
    widget->setProperty(kReportsClicksProperty, Has(entry, Style::Notify));
    widget->setProperty(kSortedProperty, Has(entry, Style::Sorted));
    // Object names such as control1052 exist only for controls with an id of 0 or more.
    if (entry.id >= 0) {
        widget->setObjectName(QStringLiteral("control%1").arg(entry.id));
    }
    // Pictures, icons, drop-down lists and report lists get no caption from the template.
    if (entry.caption != nullptr && entry.kind != ControlKind::Picture &&
        entry.kind != ControlKind::Icon && entry.kind != ControlKind::DropDownList &&
        entry.kind != ControlKind::ReportList) {
        SetControlText(widget, entry.caption);
    }
    Place(entry, widget);
    if (IsDecoration(entry.kind)) {
        // Frames enclose controls that come before or after them; they stay behind and let
        // clicks through.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        // lower moves the frame below every sibling made so far, and controls made later are
        // stacked above it anyway.
        widget->lower();
    }
    // Every control is explicitly enabled unless the Disabled style is set.
    widget->setEnabled(!Has(entry, Style::Disabled));
    if (Has(entry, Style::Hidden)) {
        widget->hide();
    }
    return widget;
}

}  // namespace sorvane
