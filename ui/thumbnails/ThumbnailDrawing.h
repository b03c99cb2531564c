#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

namespace sorvane {

struct Thumbnail;

// Draws a thumbnail centred in area: the picture, scaled down to fit where it is larger; a
// film icon for a video; a plain sheet for a file without a picture. Nothing while it is not
// made yet (nullptr). The icons take their ink from the palette, so they suit the window.
void DrawThumbnail(QPainter& painter, const QRect& area, const Thumbnail* thumbnail,
                   const QPalette& palette);

}  // namespace sorvane
