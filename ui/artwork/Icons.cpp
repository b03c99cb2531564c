/*
 * Draws the application's icons in code. PainterFor maps a resource id to a function that draws on
 * a 16 x 16 grid, Render scales that grid onto a transparent square pixmap, and LoadIcon collects
 * pixmaps of five sizes into one QIcon. Ids without a drawing function give a null icon. Several
 * ids share building blocks such as the folder and the arrow.
 */
#include <QPainter>
#include <QPainterPath>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/ResourceIds.h"

namespace sorvane {

namespace {

// Every icon is drawn on a 16 x 16 grid and scaled to the size asked for.
using IconPainter = void (*)(QPainter&);

const QColor kInk(0x24, 0x3B, 0x55);
const QColor kFolder(0xF0, 0xC0, 0x50);
const QColor kSheet(0xFF, 0xFF, 0xFF);
const QColor kAccent(0x2E, 0x7D, 0xC4);
const QColor kGo(0x2F, 0x9E, 0x44);

enum class FolderLook { Closed, Open };
enum class ArrowDirection { Up, Down };

// The back panel with its tab is drawn first, in the folder colour darkened by 115, which divides
// its value by 1.15. The front is then laid over it: a full rectangle when closed, a slanted shape
// when open.
void DrawFolder(QPainter& painter, FolderLook look) {
    painter.setPen(QPen(kInk, 0.8));
    painter.setBrush(kFolder.darker(115));
    painter.drawPolygon(
        QPolygonF({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
    painter.setBrush(kFolder);
    if (look == FolderLook::Open) {
        painter.drawPolygon(QPolygonF({{3.5, 7}, {15.5, 7}, {13.5, 13.5}, {1.5, 13.5}}));
    } else {
        painter.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void DrawApplication(QPainter& painter) {
    DrawFolder(painter, FolderLook::Closed);
    painter.setBrush(kSheet);
    painter.drawRect(QRectF(5.5, 1.5, 8, 6.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccent);
    // The white dot drawn over the blue one leaves a ring 1.5 grid units wide (2.6 - 1.1).
    painter.drawEllipse(QPointF(9.5, 10), 2.6, 2.6);
    painter.setBrush(kSheet);
    painter.drawEllipse(QPointF(9.5, 10), 1.1, 1.1);
}

void DrawRules(QPainter& painter) {
    painter.setPen(QPen(kInk, 0.8));
    painter.setBrush(kSheet);
    painter.drawRect(QRectF(2.5, 1.5, 11, 13));
    painter.setPen(QPen(kAccent, 1.2));
    for (double y : {4.5, 7.5, 10.5}) painter.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void DrawPreview(QPainter& painter) {
    painter.setPen(QPen(kInk, 1.6));
    painter.setBrush(QColor(0xDD, 0xEE, 0xFF));
    painter.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    painter.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
}

void DrawArrow(QPainter& painter, ArrowDirection direction) {
    painter.setPen(QPen(kInk, 0.8));
    painter.setBrush(kAccent);
    QPolygonF arrow(
        {{8, 1.5}, {14.5, 8}, {10.5, 8}, {10.5, 14.5}, {5.5, 14.5}, {5.5, 8}, {1.5, 8}});
    if (direction == ArrowDirection::Down) {
        // Mirrors the arrow about the grid's middle row, so y becomes 16 - y. The tip at 1.5 moves
        // to 14.5 and the shaft's end at 14.5 moves to 1.5, keeping the arrow in the same band.
        for (QPointF& point : arrow) point.setY(16 - point.y());
    }
    painter.drawPolygon(arrow);
}

void DrawUp(QPainter& painter) { DrawArrow(painter, ArrowDirection::Up); }
void DrawDown(QPainter& painter) { DrawArrow(painter, ArrowDirection::Down); }

void DrawPlus(QPainter& painter) {
    painter.setPen(QPen(kInk, 0.8));
    painter.setBrush(kGo);
    painter.drawPolygon(QPolygonF({{6, 1.5},
                                   {10, 1.5},
                                   {10, 6},
                                   {14.5, 6},
                                   {14.5, 10},
                                   {10, 10},
                                   {10, 14.5},
                                   {6, 14.5},
                                   {6, 10},
                                   {1.5, 10},
                                   {1.5, 6},
                                   {6, 6}}));
}

void DrawTest(QPainter& painter) {
    painter.setPen(QPen(kGo, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}}));
}

void DrawOpen(QPainter& painter) { DrawFolder(painter, FolderLook::Open); }

void DrawSheets(QPainter& painter) {
    painter.setPen(QPen(kInk, 0.8));
    painter.setBrush(QColor(0xE4, 0xEC, 0xF5));
    painter.drawRect(QRectF(1.5, 1.5, 8, 10));
    painter.setBrush(kSheet);
    painter.drawRect(QRectF(6.5, 4.5, 8, 10));
}

void DrawCopy(QPainter& painter) { DrawSheets(painter); }

void DrawMove(QPainter& painter) {
    DrawFolder(painter, FolderLook::Closed);
    painter.setPen(QPen(kGo, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(4.5, 10), QPointF(11, 10));
    painter.drawPolyline(QPolygonF({{8.5, 7.5}, {11, 10}, {8.5, 12.5}}));
}

IconPainter PainterFor(int resourceId) {
    switch (resourceId) {
        case IDR_MAINFRAME: return DrawApplication;
        case IDI_ICON_RULES: return DrawRules;
        case IDI_ICON_PREVIEW: return DrawPreview;
        case IDI_ICON_UP: return DrawUp;
        case IDI_ICON_DOWN: return DrawDown;
        case IDI_ICON_PLUS: return DrawPlus;
        case IDI_ICON_TEST: return DrawTest;
        case IDI_ICON_OPEN: return DrawOpen;
        case IDI_ICON_COPY: return DrawCopy;
        // The paste id is drawn by DrawMove, as a folder with an arrow into it.
        case IDI_ICON_PASTE: return DrawMove;
        default: return nullptr;
    }
}

QPixmap Render(IconPainter draw, int size) {
    QPixmap pixmap(size, size);
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before the icon is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 16 maps the grid onto the pixmap. At 24 the factor is 1.5, so a 0.8 pen
    // comes out 1.2 pixels wide.
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return pixmap;
}

}  // namespace

QIcon LoadIcon(int resourceId) {
    const IconPainter draw = PainterFor(resourceId);
    if (draw == nullptr) {
        return {};
    }
    QIcon icon;
    // Storing one pixmap per size lets QIcon pick the closest size for each place it is shown,
    // instead of scaling a single picture.
    for (int size : {16, 24, 32, 48, 256}) {
        icon.addPixmap(Render(draw, size));
    }
    return icon;
}

}  // namespace sorvane
