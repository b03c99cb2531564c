#include "ui/framework/DynamicLayout.h"

#include <QWidget>

namespace sorvane {

namespace {
int Share(int growth, int percent) { return growth * percent / 100; }
}  // namespace

void DynamicLayout::Add(const ControlLayout& row, QWidget* widget) {
    placed_.push_back({row, widget, widget->geometry()});
}

void DynamicLayout::Apply(QSize growth) const {
    for (const Placed& control : placed_) {
        const ControlLayout& row = control.row;
        QRect rect = control.templateRect;
        rect.translate(Share(growth.width(), row.moveX), Share(growth.height(), row.moveY));
        rect.setSize(rect.size() +
                     QSize(Share(growth.width(), row.sizeX), Share(growth.height(), row.sizeY)));
        control.widget->setGeometry(rect);
    }
}

}  // namespace sorvane
