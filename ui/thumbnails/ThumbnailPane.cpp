/*
 * Paints one file's picture, which it asks the loader for at each paint, inside the frame's
 * contents. Setting the loader or the file repaints, and each Ready signal from the loader
 * repaints again.
 */
#include "ui/thumbnails/ThumbnailPane.h"

#include <QPainter>

#include "ui/thumbnails/ThumbnailDrawing.h"
#include "ui/thumbnails/ThumbnailLoader.h"

namespace sorvane {

namespace {
constexpr int kMargin = 4;
}

ThumbnailPane::ThumbnailPane(QWidget* parent) : QFrame(parent) {}

void ThumbnailPane::SetLoader(ThumbnailLoader* loader) {
    // Cuts the old loader's connections to this pane, so its Ready stops repainting it.
    if (loader_ != nullptr) disconnect(loader_, nullptr, this, nullptr);
    loader_ = loader;
    if (loader_ != nullptr) {
        connect(loader_, &ThumbnailLoader::Ready, this, qOverload<>(&QWidget::update));
    }
    update();
}

void ThumbnailPane::ShowFile(const std::string& path) {
    if (path == path_) return;
    path_ = path;
    update();
}

void ThumbnailPane::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, palette().color(QPalette::Base));
    // The base is filled first, so an empty path or a missing loader clears an earlier picture.
    if (path_.empty() || loader_ == nullptr) return;
    // Inset on every side; a 240-wide contents rect leaves 232 pixels.
    DrawThumbnail(painter, inside.adjusted(kMargin, kMargin, -kMargin, -kMargin),
                  loader_->Find(path_, PictureUse::kPreview), palette());
}

}  // namespace sorvane
