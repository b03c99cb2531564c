#pragma once

#include <QStyledItemDelegate>

namespace sorvane {

class CMyComboBox;

// Draws and measures the items of a CMyComboBox's opened list through the combo itself.
class ComboColumnsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComboColumnsDelegate(CMyComboBox* combo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CMyComboBox* combo_;
};

}  // namespace sorvane
