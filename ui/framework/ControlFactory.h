#pragma once

#include "ui/framework/ControlBinding.h"
#include "ui/framework/DialogTemplate.h"

class QWidget;

namespace sorvane {

// Creates the widget of one template entry on `parent` at its place, with its caption and
// styles: the standard widget of its kind, or the bound class when `bound` is given.
QWidget* CreateControl(const ControlSpec& entry, QWidget* parent, ControlBinding::Factory bound);

// Property that carries a control's template id, and one that marks reported clicks.
inline constexpr const char* kControlIdProperty = "sorvaneControlId";
inline constexpr const char* kReportsClicksProperty = "sorvaneReportsClicks";
inline constexpr const char* kSortedProperty = "sorvaneSorted";

}  // namespace sorvane
