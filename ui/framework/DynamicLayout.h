#pragma once

#include <QRect>
#include <QSize>

#include <span>
#include <vector>

#include "ui/framework/DialogTemplate.h"

class QWidget;

namespace sorvane {

// Moves and stretches the controls of a resizable dialog as its template's layout rows say,
// measured from where the template placed them.
class DynamicLayout {
public:
    // `controls` gives the widget of a row's id, already at its template place.
    template <class ControlOfId>
    DynamicLayout(std::span<const ControlLayout> rows, ControlOfId controls) {
        for (const ControlLayout& row : rows) {
            if (QWidget* widget = controls(row.id)) {
                Add(row, widget);
            }
        }
    }

    // Places every control for a dialog that is `growth` larger than its template.
    void Apply(QSize growth) const;

private:
    struct Placed {
        ControlLayout row;
        QWidget* widget;
        QRect templateRect;
    };

    void Add(const ControlLayout& row, QWidget* widget);

    std::vector<Placed> placed_;
};

}  // namespace sorvane
