#pragma once

#include <QLabel>

namespace sorvane {

// A static text or picture that shows the hand cursor while it reports clicks to its dialog
// (Style::Notify), marking it as clickable.
class CMyStatic : public QLabel {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

}  // namespace sorvane
