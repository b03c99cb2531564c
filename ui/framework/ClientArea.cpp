/*
 * Paints a tiled background picture, either on a dialog's scrolled client area or on any widget
 * through PaintTiledBackground.
 */
#include "ui/framework/ClientArea.h"

#include <QPainter>

namespace sorvane {

ClientArea::ClientArea(const QPixmap& background, QWidget* parent)
    : QWidget(parent), background_(background) {}

void ClientArea::SetBackgroundImage(const QPixmap& tile) {
    background_ = tile;
    // Repaints so the new tile shows at once.
    update();
}

void ClientArea::paintEvent(QPaintEvent*) { PaintTiledBackground(*this, background_); }

void PaintTiledBackground(QWidget& widget, const QPixmap& tile) {
    if (tile.isNull()) return;
    QPainter painter(&widget);
    painter.drawTiledPixmap(widget.rect(), tile);
}

}  // namespace sorvane
