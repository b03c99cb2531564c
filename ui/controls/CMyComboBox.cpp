/*
 * Draws each item of a drop-down list with the one routine DrawItem, both in the opened list
 * (through the ComboColumnsDelegate set up in the constructor) and in the closed field
 * (paintEvent), so both look alike. An item's bytes come from its user-role data, or else from its
 * text as UTF-8. When a separator byte and a positive column width are both set, the text is split
 * at the first separator into two clipped columns.
 */
#include "ui/controls/CMyComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/controls/ComboColumnsDelegate.h"

namespace sorvane {

namespace {
constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Keeps the text inside the area so a long left column cannot run into the right one. A zero or
// negative width, as when the rectangle ends left of the text start, draws nothing.
void DrawClipped(QPainter& painter, const QRect& area, const QByteArray& text) {
    if (area.width() <= 0) {
        return;
    }
    painter.save();
    painter.setClipRect(area);
    painter.drawText(area, kFlags, QString::fromUtf8(text));
    painter.restore();
}
}  // namespace

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ComboColumnsDelegate(this));
}

QByteArray CMyComboBox::ItemBytes(int index) const {
    const QVariant stored = itemData(index, Qt::UserRole);
    // Bytes stored under Qt::UserRole win over the shown text, so an item can carry bytes other
    // than its displayed text.
    return stored.isValid() ? stored.toByteArray() : itemText(index).toUtf8();
}

int CMyComboBox::ItemHeight() const { return fontMetrics().height(); }

void CMyComboBox::DrawItem(QPainter& painter, const QRect& itemRect, int index,
                           bool selected) const {
    const QPalette& colours = palette();
    painter.save();
    painter.fillRect(
        itemRect, colours.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(
        colours.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));

    const QByteArray text = ItemBytes(index);
    // A zero separator means no split, and indexOf gives -1 when the byte is absent; either way
    // the text is drawn whole. Example: columnWidth 100 gives a left part from x 5 to 104, and the
    // right part, separator included, starts at x 110.
    const int separator = columnSeparator != '\0' ? text.indexOf(columnSeparator) : -1;
    QRect textArea = itemRect;
    textArea.setLeft(kTextLeft);
    if (columnWidth > 0 && separator >= 0) {
        QRect left = textArea;
        left.setRight(kTextLeft + columnWidth - 1);
        QRect right = textArea;
        right.setLeft(kTextLeft + columnWidth + kColumnGap);
        DrawClipped(painter, left, text.left(separator));
        DrawClipped(painter, right, text.mid(separator));
    } else {
        DrawClipped(painter, textArea, text);
    }
    painter.restore();
}

// The frame and arrow are the style's; the selected item is drawn like the items of the list.
void CMyComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Emptied so the style draws only the frame and arrow; the item is drawn below by DrawItem
    // instead.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0) {
        return;
    }
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The field is highlighted only while the combo has focus and its list is closed, so it drops
    // its highlight while the list is open.
    const bool selected = hasFocus() && !view()->isVisible();
    DrawItem(painter, field, currentIndex(), selected);
}

}  // namespace sorvane
