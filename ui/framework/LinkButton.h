#pragma once

#include <QAbstractButton>
#include <string>

namespace sorvane {

// An underlined web address that opens its target in the desktop's browser when clicked and
// from then on shows itself in the visited-link colour.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(QWidget* parent = nullptr);

    // The address opened; the caption until one is set.
    void SetTarget(const std::string& url) { target_ = url; }
    std::string Target() const;
    bool Visited() const { return visited_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenTarget();

    std::string target_;
    bool visited_ = false;
};

}  // namespace sorvane
