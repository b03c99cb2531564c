#pragma once

#include <QAbstractButton>

namespace sorvane {

// An underlined link. A click reaches the dialog like a button's; once the dialog has opened
// what the link stands for, the link shows itself in the visited-link colour.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(QWidget* parent = nullptr);

    void MarkVisited();
    bool Visited() const { return visited_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool visited_ = false;
};

}  // namespace sorvane
