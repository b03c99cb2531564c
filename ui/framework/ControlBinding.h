#pragma once

class QWidget;

namespace sorvane {

// Makes a template's control an instance of one of our own widget classes instead of the
// standard widget of its kind: Bind<CMyListCtrl>(1052). The class must derive from the
// standard widget of the kind (QPushButton, QLabel, QLineEdit, QComboBox, QTableView ...).
struct ControlBinding {
    using Factory = QWidget* (*)(QWidget* parent);
    int id;
    Factory create;
};

template <class WidgetClass>
constexpr ControlBinding Bind(int id) {
    return ControlBinding{id, [](QWidget* parent) -> QWidget* { return new WidgetClass(parent); }};
}

}  // namespace sorvane
