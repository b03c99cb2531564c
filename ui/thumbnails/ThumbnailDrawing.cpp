/*
 * Paints a thumbnail into an area of a list row or the picture pane. A picture is scaled down
 * where it is larger, then centred. The icons for a video and for a file without a picture are
 * drawn in 16 × 16 grid units, after OnGrid maps that grid onto a centred square. save and restore
 * wrap every change of render hints and transform, so the painter is handed back as it came.
 */
#include "ui/thumbnails/ThumbnailDrawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "ui/thumbnails/Thumbnail.h"

namespace sorvane {
namespace {

// The icons are drawn on a 16 x 16 grid, scaled to the largest square that fits the area.
QRectF IconSquare(const QRect& area) {
    // For example, an area at the origin of 100 × 40 has centre (49, 19) and gives side 32 and a
    // square at (33.5, 3.5).
    const qreal side = std::min(area.width(), area.height()) * 0.8;
    return QRectF(area.center().x() - side / 2 + 0.5, area.center().y() - side / 2 + 0.5, side,
                  side);
}

void OnGrid(QPainter& painter, const QRect& area) {
    const QRectF square = IconSquare(area);
    painter.translate(square.topLeft());
    // After this, one grid unit is side / 16 pixels, and the pen widths below scale with it.
    painter.scale(square.width() / 16, square.height() / 16);
}

// A sheet of paper with a folded corner.
void DrawSheet(QPainter& painter, const QPalette& palette) {
    painter.setPen(QPen(palette.color(QPalette::Text), 0.8));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawPolygon(QPolygonF({{3.5, 1.5}, {10, 1.5}, {12.5, 4}, {12.5, 14.5}, {3.5, 14.5}}));
    // The fold of the corner, drawn over the sheet's outline.
    painter.drawPolyline(QPolygonF({{10, 1.5}, {10, 4}, {12.5, 4}}));
}

// A strip of film: a dark band with sprocket holes along both edges.
void DrawFilm(QPainter& painter, const QPalette& palette) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Text));
    painter.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1, 1);
    painter.setBrush(palette.color(QPalette::Base));
    // Holes at x = 2.5, 5, 7.5, 10 and 12.5: five along each edge.
    for (qreal x = 2.5; x < 14; x += 2.5) {
        painter.drawRect(QRectF(x, 3.8, 1.2, 1.2));
        painter.drawRect(QRectF(x, 11, 1.2, 1.2));
    }
    // A window in the palette's base colour in the middle of the band.
    painter.drawRect(QRectF(3, 6, 10, 4));
}

}  // namespace

void DrawThumbnail(QPainter& painter, const QRect& area, const Thumbnail* thumbnail,
                   const QPalette& palette) {
    if (thumbnail == nullptr || area.isEmpty()) return;
    // Saved before OnGrid changes the transform, so the next row is not drawn scaled.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (thumbnail->kind) {
        case Thumbnail::Kind::kPicture: {
            QSize size = thumbnail->picture.size();
            // Scaled down only: a smaller picture keeps its size.
            if (size.width() > area.width() || size.height() > area.height()) {
                size.scale(area.size(), Qt::KeepAspectRatio);
            }
            QRect target(QPoint(), size);
            target.moveCenter(area.center());
            painter.drawImage(target, thumbnail->picture);
            break;
        }
        case Thumbnail::Kind::kVideo:
            OnGrid(painter, area);
            DrawFilm(painter, palette);
            break;
        case Thumbnail::Kind::kNoPicture:
            OnGrid(painter, area);
            DrawSheet(painter, palette);
            break;
    }
    painter.restore();
}

}  // namespace sorvane
