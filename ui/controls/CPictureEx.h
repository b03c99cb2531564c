#pragma once

#include <QColor>
#include <QLabel>

namespace sorvane {

// A picture control that draws its bitmap at its top-left corner at the bitmap's own size,
// leaving out the pixels of one colour so that the dialog behind shows through; with
// Style::Notify it shows the hand cursor.
class CPictureEx : public QLabel {
    Q_OBJECT
public:
    explicit CPictureEx(QWidget* parent = nullptr);

    void SetTransparentColour(const QColor& colour) {
        transparentColour_ = colour;
        update();
    }
    QColor TransparentColour() const { return transparentColour_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor transparentColour_ = Qt::white;
};

}  // namespace sorvane
