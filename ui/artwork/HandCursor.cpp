/*
 * Draws the hand cursor into a transparent 32 x 32 pixmap as a black outline with a white fill. It
 * then hands the pixmap to QCursor with the hot spot at (5, 0), the finger tip.
 */
#include <QPainter>
#include <QPainterPath>

#include "ui/artwork/Artwork.h"

namespace sorvane {

namespace {
constexpr int kHotSpotX = 5;
constexpr int kHotSpotY = 0;

QPainterPath HandOutline() {
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3.5, 0.5, 5, 16), 2.5, 2.5);  // pointing finger
    hand.addRoundedRect(QRectF(8.5, 7.5, 4, 9), 2, 2);       // folded fingers
    hand.addRoundedRect(QRectF(12.5, 8.5, 4, 9), 2, 2);
    hand.addRoundedRect(QRectF(16.5, 9.5, 4, 9), 2, 2);
    hand.addRoundedRect(QRectF(3.5, 13.5, 17, 12), 3, 3);  // palm
    QPolygonF thumb;
    thumb << QPointF(0.5, 15.5) << QPointF(2.5, 13.5) << QPointF(6.5, 18.5) << QPointF(6.5, 23.5)
          << QPointF(3.5, 21.5) << QPointF(0.5, 17.5);
    hand.addPolygon(thumb);
    hand.addRect(QRectF(6.5, 24.5, 11, 5));  // wrist
    // simplified() merges the overlapping rectangles and the thumb into one outline, so the stroke
    // runs only along the hand's outer edge and not across the joins.
    return hand.simplified();
}
}  // namespace

QCursor LoadHandCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // With antialiasing off and the shapes placed on half-pixel coordinates, each 1-pixel line
    // falls on exactly one pixel row or column, so the cursor stays purely black and white.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(HandOutline());
    painter.drawLine(QPointF(12.5, 12.5), QPointF(12.5, 16.5));
    painter.drawLine(QPointF(16.5, 13.5), QPointF(16.5, 17.5));
    painter.end();
    return QCursor(pixmap, kHotSpotX, kHotSpotY);
}

}  // namespace sorvane
