#pragma once

#include <QComboBox>

namespace sorvane {

// A drop-down list that shows each item text in two columns: the part before the first
// separator from x = 5, the rest (separator included) from x = 5 + columnWidth + 5. The
// closed list shows its selected item in the same form.
class CMyComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kTextLeft = 5;
    static constexpr int kColumnGap = 5;

    explicit CMyComboBox(QWidget* parent = nullptr);

    // Width in pixels of the left column; 0 or less draws every text whole.
    int columnWidth = 0;
    char columnSeparator = '\0';

    // Draws one item's text into `itemRect`, in the highlight colours when `selected`.
    void DrawItem(QPainter& painter, const QRect& itemRect, int index, bool selected) const;
    // Height of one item of the opened list.
    int ItemHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray ItemBytes(int index) const;
};

}  // namespace sorvane
