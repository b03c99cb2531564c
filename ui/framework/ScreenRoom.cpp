#include "ui/framework/ScreenRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace sorvane {

namespace {
// Title bars and borders differ between window systems; this much covers the common ones at
// any scale factor, in logical pixels.
constexpr QSize kFrameAllowance(16, 48);

const QScreen* ScreenOf(const QWidget& window) {
    const QWidget* owner =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : &window;
    const QScreen* screen = owner->screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

QSize ClientRoom(const QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().size() - kFrameAllowance;
}

}  // namespace sorvane
