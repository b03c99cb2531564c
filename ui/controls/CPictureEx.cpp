/*
 * Paints a label's pixmap at its top-left corner, unscaled, with every pixel of the transparent
 * colour made fully transparent. It also follows the clicks-reporting property for the hand
 * cursor.
 */
#include "ui/controls/CPictureEx.h"

#include <QPainter>

#include "ui/controls/HandCursorUpdate.h"

namespace sorvane {

namespace {
// Only the red, green and blue bytes are compared, so alpha does not matter. A matching pixel
// becomes 0, which is fully transparent.
QImage WithoutColour(const QPixmap& pixmap, const QColor& colour) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb left = colour.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == left) {
                line[x] = 0;
            }
        }
    }
    return image;
}
}  // namespace

CPictureEx::CPictureEx(QWidget* parent) : QLabel(parent) {}

bool CPictureEx::event(QEvent* event) {
    UpdateHandCursor(this, event);
    return QLabel::event(event);
}

void CPictureEx::paintEvent(QPaintEvent*) {
    const QPixmap bitmap = pixmap();
    if (bitmap.isNull()) {
        return;
    }
    QPainter painter(this);
    // The pixmap is converted and filtered again at every paint.
    painter.drawImage(QPoint(0, 0), WithoutColour(bitmap, transparentColour_));
}

}  // namespace sorvane
