#pragma once

#include <QStyledItemDelegate>

namespace sorvane {

class CMyListCtrl;

// Draws the cells of a CMyListCtrl: the cell filled in the selection or window colour, the
// text 5 pixels in from the cell's left edge, vertically centred, in the default GUI font,
// shown as the list shows long texts. A cell that does not show its whole text gives it as its
// tooltip.
class ListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kTextIndent = 5;

    explicit ListRowDelegate(CMyListCtrl* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The part of a cell's bytes that a clipped cell draws: at most 255 bytes, ending on a
    // whole character.
    static QString DrawnText(const QByteArray& bytes);
    // `text` fitted into `width` pixels by a "…" in its middle. The end after the last "/" (a
    // path's file name) stays whole while it fits; otherwise the ellipsis leads into the end.
    static QString ElidedInTheMiddle(const QString& text, const QFontMetrics& metrics, int width);

private:
    // The text a cell shows in a text area `width` pixels wide.
    QString ShownText(const QByteArray& bytes, int width) const;

    CMyListCtrl* list_;
};

}  // namespace sorvane
