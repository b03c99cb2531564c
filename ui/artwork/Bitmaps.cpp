/*
 * Paints the dialog bitmaps in code instead of reading image files: LoadBitmap picks one of three
 * drawing functions by resource id, and any other id gets a null pixmap. Each drawer gets its
 * pixmap from Canvas, sized for the screen's pixel ratio, and then paints in logical coordinates,
 * so one set of drawing code serves every scale factor. Nothing is cached, so every call paints a
 * new pixmap.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ui/artwork/Artwork.h"
#include "ui/artwork/DialogFont.h"
#include "ui/artwork/ResourceIds.h"

namespace sorvane {

namespace {

// An empty picture of `size` logical pixels for a screen of `ratio`, to be painted in logical
// pixels.
QPixmap Canvas(int width, int height, qreal ratio) {
    // QSize times a ratio rounds each side: 560 x 581 at 1.5 gives 840 x 872 device pixels. The
    // pixels start unset, so each drawer must cover the whole area before drawing anything on it.
    QPixmap pixmap(QSize(width, height) * ratio);
    // With the ratio set, painter coordinates are logical: a fill to x 560 still reaches the right
    // edge of an 840-pixel-wide picture.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Soft paper tone with faint diagonal rulings; light enough for black text on every part.
QPixmap DrawBackground(qreal ratio) {
    QPixmap pixmap = Canvas(560, 581, ratio);
    QPainter painter(&pixmap);
    QLinearGradient wash(0, 0, 0, 581);
    wash.setColorAt(0.0, QColor(0xF4, 0xF7, 0xFB));
    wash.setColorAt(1.0, QColor(0xE6, 0xEC, 0xF4));
    painter.fillRect(QRect(0, 0, 560, 581), wash);
    painter.setPen(QPen(QColor(0xDD, 0xE4, 0xEE), 1));
    // The lines rise at 45 degrees from the bottom edge, 14 pixels apart. Starting at -581 lets
    // the first line, from (-581, 581) to (0, 0), reach the top-left corner, so the rulings cover
    // the whole picture.
    for (int offset = -581; offset < 560; offset += 14) {
        painter.drawLine(offset, 581, offset + 581, 0);
    }
    return pixmap;
}

void DrawPhotoStack(QPainter& painter, const QPointF& origin) {
    const QColor frames[] = {QColor(0xC9, 0xD8, 0xEA), QColor(0xE8, 0xEF, 0xF7),
                             QColor(0xFF, 0xFF, 0xFF)};
    for (int i = 0; i < 3; ++i) {
        // save and restore keep one frame's shift and turn from adding to the next. The frames
        // move 9 right and 4 up apiece and turn -8, -2 and 4 degrees, and the white one is drawn
        // last so it lies on top.
        painter.save();
        painter.translate(origin + QPointF(i * 9, -i * 4));
        painter.rotate(-8 + i * 6);
        painter.setPen(QPen(QColor(0x2A, 0x3F, 0x5C), 1));
        painter.setBrush(frames[i]);
        painter.drawRect(QRectF(0, 0, 40, 30));
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF2, 0xA6, 0x2B));
    painter.drawEllipse(origin + QPointF(34, -2), 5, 5);
}

QPixmap DrawBanner(qreal ratio) {
    QPixmap pixmap = Canvas(560, 71, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 560, 0);
    sky.setColorAt(0.0, QColor(0x1F, 0x3A, 0x5F));
    sky.setColorAt(1.0, QColor(0x3D, 0x7E, 0xAA));
    painter.fillRect(QRect(0, 0, 560, 71), sky);
    DrawPhotoStack(painter, QPointF(20, 24));

    QFont title = DialogFont();
    title.setPointSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(92, 6, 300, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Sorvane"));

    QFont tagline = DialogFont();
    tagline.setPointSize(10);
    painter.setFont(tagline);
    painter.setPen(QColor(0xDC, 0xE9, 0xF5));
    painter.drawText(QRect(94, 44, 460, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("사진과 파일을 날짜별 폴더로 정리합니다"));
    return pixmap;
}

// On white, which the picture control leaves out, so only the mark and the name show.
QPixmap DrawCredit(qreal ratio) {
    QPixmap pixmap = Canvas(86, 24, ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x5E, 0x8E));
    painter.drawRect(2, 5, 14, 14);
    painter.setBrush(QColor(0xF2, 0xA6, 0x2B));
    painter.drawRect(6, 9, 6, 6);
    QFont font = DialogFont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x2E, 0x5E, 0x8E));
    painter.drawText(QRect(20, 0, 66, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Sorvane"));
    return pixmap;
}

}  // namespace

QPixmap LoadBitmap(int resourceId, qreal devicePixelRatio) {
    switch (resourceId) {
        case IDB_BACKGROUND: return DrawBackground(devicePixelRatio);
        case IDB_BANNER: return DrawBanner(devicePixelRatio);
        case IDB_CREDIT: return DrawCredit(devicePixelRatio);
        default: return {};
    }
}

}  // namespace sorvane
