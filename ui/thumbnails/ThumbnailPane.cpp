#include "ui/thumbnails/ThumbnailPane.h"

#include <QPainter>

#include "ui/thumbnails/ThumbnailDrawing.h"
#include "ui/thumbnails/ThumbnailLoader.h"

namespace sorvane {

namespace {
constexpr int kMargin = 4;
}

ThumbnailPane::ThumbnailPane(ThumbnailLoader& loader, QWidget* parent)
    : QWidget(parent), loader_(loader) {
    connect(&loader_, &ThumbnailLoader::Ready, this, qOverload<>(&QWidget::update));
}

void ThumbnailPane::ShowFile(const std::string& path) {
    if (path == path_) return;
    path_ = path;
    update();
}

void ThumbnailPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (path_.empty()) return;
    DrawThumbnail(painter, rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                  loader_.Find(path_, PictureUse::kPreview), palette());
}

}  // namespace sorvane
