#pragma once

#include <QImage>
#include <QSize>

namespace sorvane {

// Whether an EXIF orientation (1 to 8) turns a picture a quarter, so that its width becomes its
// height.
bool TurnsAQuarter(int orientation);

// The picture turned and mirrored as an EXIF orientation says, so that it stands upright: 1 as
// it is, 2 mirrored, 3 half a turn, 4 upside down, 5 mirrored across its main diagonal, 6 a
// quarter turn right, 7 mirrored across the other diagonal, 8 a quarter turn left. Any other
// value leaves it as it is.
QImage Upright(const QImage& picture, int orientation);

// The box a picture must be fitted into before it is turned, so that it fits box afterwards.
QSize BoxBeforeTurn(QSize box, int orientation);

}  // namespace sorvane
