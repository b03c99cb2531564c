#include "ui/controls/ListRowDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

#include "ui/controls/CMyListCtrl.h"
#include "ui/framework/DialogFont.h"

namespace sorvane {

namespace {
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Bytes of the character that starts with `lead`, or 1 for a byte that starts none.
int SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}
}  // namespace

QString ListRowDelegate::DrawnText(const QByteArray& bytes) {
    qsizetype length =
        std::min<qsizetype>(bytes.size(), static_cast<qsizetype>(CMyListCtrl::kMaxDrawnBytes));
    if (length < bytes.size()) {
        // Do not draw half a character where the cut falls inside one.
        qsizetype start = length;
        while (start > 0 && IsContinuationByte(bytes[start])) {
            --start;
        }
        if (start < length && start + SequenceLength(bytes[start]) > length) {
            length = start;
        }
    }
    return QString::fromUtf8(bytes.constData(), length);
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(parent());
    const QPalette& palette = view != nullptr ? view->palette() : option.palette;
    const bool selected = (option.state & QStyle::State_Selected) != 0;

    QRect fill = option.rect;
    const bool lastColumn = index.column() == index.model()->columnCount() - 1;
    if (lastColumn && view != nullptr) {
        fill.setRight(std::max(fill.right(), view->viewport()->width()));
    }
    painter->save();
    painter->fillRect(
        fill, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(DefaultGuiFont());
    const QRect textArea(option.rect.left() + kTextIndent, option.rect.top(),
                         option.rect.width() - kTextIndent, option.rect.height());
    painter->setClipRect(textArea);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      DrawnText(index.data(kBytesRole).toByteArray()));
    painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* list = qobject_cast<const CMyListCtrl*>(parent());
    const int height = list != nullptr ? list->RowHeight() : option.fontMetrics.lineSpacing();
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
}

}  // namespace sorvane
