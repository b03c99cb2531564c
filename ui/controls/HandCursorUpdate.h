#pragma once

class QEvent;
class QWidget;

namespace sorvane {

// Gives a static control the hand cursor exactly while it reports clicks: the cursor query
// reaches a static control only then. Called from the control's event handler.
void UpdateHandCursor(QWidget* control, const QEvent* event);

}  // namespace sorvane
