#pragma once

#include <string>

class QWidget;

namespace sorvane {

// Sets the text of a button, label, group box, edit field or link from bytes. An edit field
// reports a text change even when the text stays the same, as the platform's edit does.
void SetControlText(QWidget* control, const std::string& bytes);

// The text of a control as bytes. A text set with SetControlText and not changed since comes
// back byte for byte, even when it is not valid UTF-8 (a path as the file system spells it).
std::string ControlText(const QWidget* control);

}  // namespace sorvane
