#pragma once

#include <QSize>

class QWidget;

namespace sorvane {

// The largest client area a window may take on the screen it opens on (that of its owner, or
// the primary screen): the screen's available area, without the panels of the desktop, less
// room for the frame and title bar that the window system draws around the window. In the
// logical pixels of the screen, so a screen at a scale factor of 2 has half its pixels' room.
QSize ClientRoom(const QWidget& window);

}  // namespace sorvane
