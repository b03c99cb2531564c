#include "ui/controls/ListRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRowsModel.h"
#include "ui/framework/DialogFont.h"

namespace sorvane {

namespace {
const QChar kEllipsis(0x2026);

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Bytes of the character that starts with `lead`, or 1 for a byte that starts none.
int SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

QString Decoded(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

QByteArray CellBytes(const QModelIndex& index) {
    return index.data(ListRowsModel::kBytesRole).toByteArray();
}

int TextWidth(const QRect& cell) { return cell.width() - ListRowDelegate::kTextIndent; }
}  // namespace

ListRowDelegate::ListRowDelegate(CMyListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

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

QString ListRowDelegate::ElidedInTheMiddle(const QString& text, const QFontMetrics& metrics,
                                           int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    const int ellipsisWidth = metrics.horizontalAdvance(kEllipsis);
    const qsizetype lastSlash = text.lastIndexOf(QLatin1Char('/'));
    const QString name = lastSlash >= 0 ? text.mid(lastSlash) : text;
    // The end gets half the width, or the whole name where it fits beside the ellipsis.
    QString end = metrics.elidedText(text, Qt::ElideLeft, width / 2 + ellipsisWidth);
    if (end.startsWith(kEllipsis)) {
        end.remove(0, 1);
    }
    if (end.size() < name.size()) {
        end = metrics.horizontalAdvance(name) + ellipsisWidth <= width
                  ? name
                  : metrics.elidedText(text, Qt::ElideLeft, width).mid(1);
    }
    const int startBudget = width - metrics.horizontalAdvance(end);
    QString start = metrics.elidedText(text, Qt::ElideRight, std::max(startBudget, 0));
    if (!start.endsWith(kEllipsis)) {
        start = kEllipsis;  // not even one character of the start fits beside the end
    }
    return start + end;
}

QString ListRowDelegate::ShownText(const QByteArray& bytes, int width) const {
    if (list_->LongTextsShown() == LongTexts::ElidedInTheMiddle) {
        return ElidedInTheMiddle(Decoded(bytes), QFontMetrics(DefaultGuiFont()), width);
    }
    return DrawnText(bytes);
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QPalette& palette = list_->palette();
    const bool selected = (option.state & QStyle::State_Selected) != 0;

    QRect fill = option.rect;
    const bool lastColumn = index.column() == index.model()->columnCount() - 1;
    if (lastColumn) {
        fill.setRight(std::max(fill.right(), list_->viewport()->width()));
    }
    painter->save();
    painter->fillRect(
        fill, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(DefaultGuiFont());
    const QRect textArea(option.rect.left() + kTextIndent, option.rect.top(),
                         TextWidth(option.rect), option.rect.height());
    painter->setClipRect(textArea);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      ShownText(CellBytes(index), textArea.width()));
    painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), list_->RowHeight());
}

bool ListRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QByteArray bytes = CellBytes(index);
    const QString whole = Decoded(bytes);
    const int width = TextWidth(option.rect);
    const QString shown = ShownText(bytes, width);
    const bool cut =
        shown != whole || QFontMetrics(DefaultGuiFont()).horizontalAdvance(shown) > width;
    if (cut) {
        QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace sorvane
