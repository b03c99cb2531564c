#pragma once

#include <QFrame>

#include <string>

namespace sorvane {

class ThumbnailLoader;

// Shows one file's picture as large as the pane allows (never enlarged), made by the loader on
// its worker threads: nothing until it is ready, then the picture, a film icon for a video or
// a plain sheet for a file without a picture. A QFrame, so that a dialog template can place it.
class ThumbnailPane : public QFrame {
    Q_OBJECT
public:
    explicit ThumbnailPane(QWidget* parent = nullptr);

    // The loader that makes the pictures; nothing is shown without one. It must outlive the
    // pane or be taken away first.
    void SetLoader(ThumbnailLoader* loader);

    // The file to show; an empty path shows nothing.
    void ShowFile(const std::string& path);
    const std::string& File() const { return path_; }

    QSize sizeHint() const override { return {240, 240}; }
    QSize minimumSizeHint() const override { return {64, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThumbnailLoader* loader_ = nullptr;
    std::string path_;
};

}  // namespace sorvane
