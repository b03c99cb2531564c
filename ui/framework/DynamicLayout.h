#pragma once

#include <QRect>
#include <QSize>

#include <span>
#include <vector>

#include "ui/framework/DialogTemplate.h"

class QWidget;

namespace sorvane {

// Moves and stretches the controls of a resizable dialog as its template's layout rows say,
// measured from where the template placed them. The same rows let a dialog that is taller than
// its screen give up height: the controls that stretch (its lists) shrink and those below them
// move up.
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

    // Places every control for a dialog that is `growth` larger than its template (smaller,
    // where growth is negative).
    void Apply(QSize growth) const;

    // How much lower than its template the dialog may become while every control that
    // stretches keeps room for a few lines of its text; 0 when none stretches.
    int HeightToSpare() const;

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
