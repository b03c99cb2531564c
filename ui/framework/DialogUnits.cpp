/*
 * Converts template dialog units to pixels, rounding each coordinate and each extent on its own to
 * the nearest pixel.
 */
#include "ui/framework/DialogUnits.h"

namespace sorvane {

namespace {
constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 12;

// Rounds half away from zero in 64-bit arithmetic: 3 horizontal units give (21 + 2) / 4 = 5
// pixels, and -3 give (-21 - 2) / 4 = -5.
int MultiplyDivideRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}
}  // namespace

int DialogUnitsToPixelsX(int units) { return MultiplyDivideRounded(units, kBaseUnitX, 4); }

int DialogUnitsToPixelsY(int units) { return MultiplyDivideRounded(units, kBaseUnitY, 8); }

QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    return QRect(DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(width),
                 DialogUnitsToPixelsY(height));
}

}  // namespace sorvane
