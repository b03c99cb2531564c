#pragma once

#include <QStyledItemDelegate>

namespace sorvane {

class CMyListCtrl;

// Draws the cells of a CMyListCtrl: the cell filled in the selection or window colour, the
// text 5 pixels in from the cell's left edge, vertically centred, in the default GUI font,
// shown as the list shows long texts. Before the text, where the rows ask for them: the indent
// of a group's member, the row's thumbnail (first column, when the list shows thumbnails) and
// the cell's mark. A cell gives the rows' tooltip for it, or else, where it does not show its
// whole text, that text.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTextIndent = 5;
    static constexpr int kMarkSide = 10;

    explicit ListRowDelegate(CMyListCtrl* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The part of a cell's bytes that a clipped cell draws: at most 255 bytes, ending on a
    // whole character.
    static QString DrawnText(const QByteArray& bytes);
    // A path fitted into `width` pixels by leaving out whole folders at its front, each run of
    // them shown as "…": its file name and the folders nearest to it stay whole. A name alone
    // too wide for the width is shown whole, to be clipped at the cell's edge.
    static QString ElidedAtTheFront(const QString& path, const QFontMetrics& metrics, int width);

private:
    // Where a cell's thumbnail, mark and text go, from the cell's rectangle.
    struct CellParts {
        QRect thumbnail;  // empty when the cell shows none
        QRect mark;       // empty when the cell has none
        QRect text;
    };
    CellParts PartsOf(const QRect& cell, const QModelIndex& index) const;
    // The text a cell shows in a text area `width` pixels wide.
    QString ShownText(const QByteArray& bytes, int width) const;

    CMyListCtrl* list_;
};

}  // namespace sorvane
