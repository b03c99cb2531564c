#pragma once

#include <QRect>

namespace sorvane {

// Dialog units of the dialog font 굴림 9 pt at 96 DPI: a horizontal unit is 7/4 pixels, a
// vertical unit 12/8 pixels, rounded to the nearest pixel like the platform's own conversion.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);
QRect DialogUnitsToPixels(int x, int y, int width, int height);

}  // namespace sorvane
