/*
 * Draws a button as single-line underlined text in the palette's link colour, switching to the
 * visited colour once MarkVisited has been called.
 */
#include "ui/framework/LinkButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace sorvane {

LinkButton::LinkButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize LinkButton::sizeHint() const {
    // Adds 4 pixels to the text extent, leaving room for the 2-pixel left inset at which
    // paintEvent draws the text.
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(4, 4);
}

void LinkButton::MarkVisited() {
    visited_ = true;
    update();
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    painter.setFont(linkFont);
    painter.setPen(palette().color(visited_ ? QPalette::LinkVisited : QPalette::Link));
    painter.drawText(rect().adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // The focus frame covers the whole button and appears only while it has keyboard focus.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}  // namespace sorvane
