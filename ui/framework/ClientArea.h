#pragma once

#include <QPixmap>
#include <QWidget>

namespace sorvane {

// The client area of a dialog too large for its screen, inside the scroll area that takes its
// place: it carries the dialog's controls at their places and paints the dialog's background
// picture under them, so that the picture scrolls with them.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    ClientArea(const QPixmap& background, QWidget* parent = nullptr);

    void SetBackgroundImage(const QPixmap& tile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
};

// Paints `tile` over the whole of `widget`, repeated from its top-left corner; nothing for a
// null picture.
void PaintTiledBackground(QWidget& widget, const QPixmap& tile);

}  // namespace sorvane
