/*
 * Draws the small signs shown before a cell's text. Each shape is laid out on a 10 by 10 grid that
 * the painter scales to the given square, so one set of coordinates serves any size.
 */
#include "ui/controls/CellLook.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvane {

// Every mark is drawn on a 10 x 10 grid scaled to the square.
void DrawCellMark(QPainter& painter, const QRectF& square, CellMark mark, const QColor& colour) {
    // kNone returns before the painter state is saved, so the painter is left untouched.
    if (mark == CellMark::kNone) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(square.topLeft());
    // Example: a 20 by 16 square scales by 2 across and 1.6 down, so the pen widths grow with the
    // shape coordinates.
    painter.scale(square.width() / 10, square.height() / 10);
    // The stroke pen for the tick, the equals sign and the cross; round caps and joins keep the
    // ends of the scaled strokes smooth.
    const QPen line(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (mark) {
        case CellMark::kNone: break;
        case CellMark::kDot:
            painter.setPen(QPen(colour.darker(130), 0.8));
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(1, 1, 8, 8));
            break;
        case CellMark::kSquare:
            painter.setPen(QPen(colour.darker(130), 0.8));
            painter.setBrush(colour);
            painter.drawRect(QRectF(1, 1, 8, 8));
            break;
        case CellMark::kCheck:
            painter.setPen(line);
            painter.drawPolyline(QPolygonF({{1.5, 5.5}, {4, 8}, {8.5, 2}}));
            break;
        case CellMark::kSame:
            painter.setPen(line);
            painter.drawLine(QPointF(1.5, 3.5), QPointF(8.5, 3.5));
            painter.drawLine(QPointF(1.5, 6.5), QPointF(8.5, 6.5));
            break;
        case CellMark::kWarning:
            painter.setPen(QPen(colour.darker(130), 0.8));
            painter.setBrush(colour);
            painter.drawPolygon(QPolygonF({{5, 0.5}, {9.7, 9.3}, {0.3, 9.3}}));
            // The exclamation mark is drawn in white over the filled triangle: a stroke from 3.6
            // to 6.2, then a dot at 8.
            painter.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(5, 3.6), QPointF(5, 6.2));
            painter.drawPoint(QPointF(5, 8));
            break;
        case CellMark::kCross:
            painter.setPen(line);
            painter.drawLine(QPointF(2, 2), QPointF(8, 8));
            painter.drawLine(QPointF(8, 2), QPointF(2, 8));
            break;
    }
    painter.restore();
}

}  // namespace sorvane
