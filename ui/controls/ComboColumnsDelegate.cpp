/*
 * Hands the painting of an opened list's items to the owning combo, so the items look like its
 * closed field.
 */
#include "ui/controls/ComboColumnsDelegate.h"

#include "ui/controls/CMyComboBox.h"

namespace sorvane {

ComboColumnsDelegate::ComboColumnsDelegate(CMyComboBox* combo)
    : QStyledItemDelegate(combo), combo_(combo) {}

void ComboColumnsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    // Hovered items are drawn as selected too.
    const bool selected = (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) != 0;
    combo_->DrawItem(*painter, option.rect, index.row(), selected);
}

QSize ComboColumnsDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Width comes from the default measure; height is the combo's font height.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), combo_->ItemHeight());
}

}  // namespace sorvane
