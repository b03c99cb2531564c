#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace sorvane {

// The bitmap of a bitmap resource (IDB_...); a null pixmap for an unknown id. It is drawn for
// a screen of `devicePixelRatio` device pixels to the logical pixel, at its size in logical
// pixels: sharp at any scale factor.
QPixmap LoadBitmap(int resourceId, qreal devicePixelRatio = 1.0);

// The icon of an icon resource (IDI_..., IDR_MAINFRAME) in the sizes it is drawn in; a null
// icon for an unknown id.
QIcon LoadIcon(int resourceId);

// Cursor resource IDC_HAND: a black and white pointing hand, hot spot at the finger tip (5, 0).
QCursor LoadHandCursor();

}  // namespace sorvane
