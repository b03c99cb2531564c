#pragma once

#include <QStyledItemDelegate>

#include <string>

namespace sorvane {

// Draws the cells of a CMyListCtrl: the cell filled in the selection or window colour, the
// text 5 pixels in from the cell's left edge, vertically centred, in the default GUI font and
// cut to its first 255 bytes.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kBytesRole = Qt::UserRole + 1;
    static constexpr int kTextIndent = 5;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The part of a cell's bytes that is drawn: at most 255 bytes, ending on a whole character.
    static QString DrawnText(const QByteArray& bytes);
};

}  // namespace sorvane
