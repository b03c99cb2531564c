/*
 * Switches a control's cursor when its clicks-reporting dynamic property changes. Setting it to
 * true gives the hand cursor, and any other value restores the inherited cursor. Every other event
 * is ignored.
 */
#include "ui/controls/HandCursorUpdate.h"

#include <QDynamicPropertyChangeEvent>
#include <QWidget>

#include "ui/artwork/Artwork.h"
#include "ui/framework/ControlFactory.h"

namespace sorvane {

void UpdateHandCursor(QWidget* control, const QEvent* event) {
    if (event->type() != QEvent::DynamicPropertyChange) {
        return;
    }
    const auto* change = static_cast<const QDynamicPropertyChangeEvent*>(event);
    if (change->propertyName() != kReportsClicksProperty) {
        return;
    }
    if (control->property(kReportsClicksProperty).toBool()) {
        control->setCursor(LoadHandCursor());
    } else {
        control->unsetCursor();
    }
}

}  // namespace sorvane
