/*
 * Turns a picture upright by its EXIF orientation, and swaps the sides of a box for the
 * orientations that turn it a quarter, so that a picture fitted before turning fits afterwards.
 */
#include "ui/thumbnails/PictureTurn.h"

#include <QTransform>

namespace sorvane {

bool TurnsAQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

QImage Upright(const QImage& picture, int orientation) {
    const auto turned = [&picture](qreal degrees) {
        return picture.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
        case 2: return picture.mirrored(true, false);
        case 3: return turned(180);
        case 4: return picture.mirrored(false, true);
        case 5: return turned(90).mirrored(true, false);
        case 6: return turned(90);
        case 7: return turned(90).mirrored(false, true);
        case 8: return turned(270);
        default: return picture;
    }
}

QSize BoxBeforeTurn(QSize box, int orientation) {
    // With box 300 × 200 and orientation 6, the picture is fitted into 200 × 300; after its
    // quarter turn it fits 300 × 200.
    return TurnsAQuarter(orientation) ? box.transposed() : box;
}

}  // namespace sorvane
