/*
 * Keeps each layout row with its widget and the rectangle the widget had when added, and derives
 * every placement from that rectangle, so repeated Apply calls never add up growth.
 */
#include "ui/framework/DynamicLayout.h"

#include <QWidget>

#include <algorithm>
#include <optional>

namespace sorvane {

namespace {
// A list that gives up height keeps its heading and this many lines of text.
constexpr int kLinesKept = 4;

// Integer division truncates toward zero: a growth of 150 at 33 per cent is 49, and -150 is -49.
int Share(int growth, int percent) { return growth * percent / 100; }

int LowestHeight(const QWidget& widget) {
    return std::max(widget.minimumSizeHint().height(),
                    (kLinesKept + 1) * widget.fontMetrics().height());
}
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

int DynamicLayout::HeightToSpare() const {
    std::optional<int> spare;
    for (const Placed& control : placed_) {
        if (control.row.sizeY <= 0) continue;
        const int room = std::max(0, control.templateRect.height() - LowestHeight(*control.widget));
        // Shrinking the dialog by D pixels takes D * sizeY / 100 from this row, so room * 100 /
        // sizeY is the most it may shrink; 60 pixels of room at 50 per cent allow 120. The minimum
        // over all rows keeps every list at its lowest height.
        const int dialogShrink = room * 100 / control.row.sizeY;
        spare = std::min(spare.value_or(dialogShrink), dialogShrink);
    }
    return spare.value_or(0);
}

}  // namespace sorvane
