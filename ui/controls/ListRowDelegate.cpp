/*
 * Paints each cell of a CMyListCtrl and answers its tooltips from one layout: PartsOf places the
 * thumbnail, mark and text, and ShownText picks what the text area shows. Bytes come from the
 * model under kBytesRole, while the look, tooltip and picture path come from the list's rows. Text
 * is either cut to a byte limit on a whole character or, when the list elides at the front,
 * shortened by whole folders to fit the pixel width. helpEvent compares the shown text with the
 * whole text to decide on a tip.
 */
#include "ui/controls/ListRowDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "engine/Utf8Text.h"
#include "ui/artwork/DialogFont.h"
#include "ui/controls/CMyListCtrl.h"
#include "ui/controls/ListRows.h"
#include "ui/controls/ListRowsModel.h"
#include "ui/thumbnails/ThumbnailDrawing.h"
#include "ui/thumbnails/ThumbnailLoader.h"

namespace sorvane {

namespace {
const QChar kEllipsis(0x2026);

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

}  // namespace

ListRowDelegate::ListRowDelegate(CMyListCtrl* list) : QStyledItemDelegate(list), list_(list) {}

QString ListRowDelegate::DrawnText(const QByteArray& bytes) {
    qsizetype length =
        std::min<qsizetype>(bytes.size(), static_cast<qsizetype>(CMyListCtrl::kMaxDrawnBytes));
    if (length < bytes.size()) {
        // Do not draw half a character where the cut falls inside one.
        qsizetype start = length;
        // With a 255-byte limit and a 3-byte character at bytes 254 to 256, the scan stops at its
        // lead byte 254, and 254 + 3 > 255 drops length to 254, leaving the whole character out; a
        // cut that lands on a lead byte keeps its length.
        while (start > 0 && IsUtf8Continuation(bytes[start])) {
            --start;
        }
        if (start < length && start + SequenceLength(bytes[start]) > length) {
            length = start;
        }
    }
    return QString::fromUtf8(bytes.constData(), length);
}

QString ListRowDelegate::ElidedAtTheFront(const QString& path, const QFontMetrics& metrics,
                                          int width) {
    // Text that fits, or a name with no folder, is returned whole.
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    const qsizetype lastSlash = path.lastIndexOf(QLatin1Char('/'));
    if (lastSlash < 0) {
        return path;
    }
    // The folders nearest to the name first: each one more that fits is kept.
    const QString ellipsis = QString(kEllipsis) + QLatin1Char('/');
    QString shown = path.mid(lastSlash + 1);
    QString best = metrics.horizontalAdvance(ellipsis + shown) <= width ? ellipsis + shown : shown;
    // For a too-wide "a/b/c/n.jpg", best is first "…/n.jpg" (or "n.jpg" if even that overflows),
    // then "…/c/n.jpg", then "…/b/c/n.jpg", and at start 0 the whole path; the first candidate
    // that is too wide stops the loop, and the last one that fitted stays.
    for (qsizetype end = lastSlash; end > 0;) {
        const qsizetype start = path.lastIndexOf(QLatin1Char('/'), end - 1) + 1;
        shown = path.mid(start, end - start) + QLatin1Char('/') + shown;
        const QString candidate = start > 0 ? ellipsis + shown : shown;
        if (metrics.horizontalAdvance(candidate) > width) break;
        best = candidate;
        end = start - 1;
    }
    return best;
}

QString ListRowDelegate::ShownText(const QByteArray& bytes, int width) const {
    if (list_->LongTextsShown() == LongTexts::ElidedAtTheFront) {
        // This is measured in the font that paint draws with; elision works on the whole decoded
        // text, without DrawnText's byte limit.
        return ElidedAtTheFront(Decoded(bytes), QFontMetrics(DefaultGuiFont()), width);
    }
    return DrawnText(bytes);
}

ListRowDelegate::CellParts ListRowDelegate::PartsOf(const QRect& cell,
                                                    const QModelIndex& index) const {
    const auto row = static_cast<size_t>(index.row());
    const auto column = static_cast<size_t>(index.column());
    const CellLook look = list_->Rows().Look(row, column);
    // With kTextIndent 5 and kMarkSide 10, a cell at x 0 and 20 high with no indent and no
    // thumbnail but with a mark puts the mark at x 5 to 14, 5 pixels down, and the text from x 20
    // on.
    int left = cell.left() + kTextIndent + look.indent * CellLook::kIndentStep;
    CellParts parts;
    if (column == 0 && list_->Thumbnails() != nullptr) {
        const int side = CMyListCtrl::kThumbnailSide;
        parts.thumbnail = QRect(left, cell.top() + (cell.height() - side) / 2, side, side);
        left = parts.thumbnail.right() + 1 + kTextIndent;
    }
    if (look.mark != CellMark::kNone) {
        parts.mark = QRect(left, cell.top() + (cell.height() - kMarkSide) / 2, kMarkSide, kMarkSide);
        left = parts.mark.right() + 1 + kTextIndent;
    }
    parts.text = QRect(QPoint(left, cell.top()), cell.bottomRight());
    return parts;
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QPalette& palette = list_->palette();
    const bool selected = (option.state & QStyle::State_Selected) != 0;

    QRect fill = option.rect;
    const bool lastColumn = index.column() == index.model()->columnCount() - 1;
    if (lastColumn) {
        // The last column's fill runs to the viewport's right edge, so the row's background or
        // selection colour covers the space past it; it is drawn before the cell clip is set for
        // that reason.
        fill.setRight(std::max(fill.right(), list_->viewport()->width()));
    }
    painter->save();
    painter->fillRect(
        fill, palette.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    painter->setClipRect(option.rect);
    const auto row = static_cast<size_t>(index.row());
    const CellParts parts = PartsOf(option.rect, index);
    if (!parts.thumbnail.isEmpty()) {
        const std::string path = list_->Rows().PicturePath(row);
        if (!path.empty()) {
            DrawThumbnail(*painter, parts.thumbnail,
                          list_->Thumbnails()->Find(path, PictureUse::kThumbnail), palette);
        }
    }
    if (!parts.mark.isEmpty()) {
        const CellLook look = list_->Rows().Look(row, static_cast<size_t>(index.column()));
        DrawCellMark(*painter, parts.mark, look.mark, look.markColour);
    }
    painter->setPen(
        palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(DefaultGuiFont());
    // The clip makes a long text end at the cell's right edge.
    painter->setClipRect(parts.text.intersected(option.rect));
    painter->drawText(parts.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      ShownText(CellBytes(index), parts.text.width()));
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
    const std::string own = list_->Rows().Tooltip(static_cast<size_t>(index.row()),
                                                  static_cast<size_t>(index.column()));
    const QByteArray bytes = CellBytes(index);
    const QString whole = Decoded(bytes);
    const int width = PartsOf(option.rect, index).text.width();
    const QString shown = ShownText(bytes, width);
    // The text counts as cut when elision or the byte limit changed it, or when the shown text is
    // still wider than its area and gets clipped.
    const bool cut =
        shown != whole || QFontMetrics(DefaultGuiFont()).horizontalAdvance(shown) > width;
    const QString tip = !own.empty() ? QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size()))
                        : cut        ? whole
                                     : QString();
    // The cell's rectangle makes Qt hide the tip when the pointer leaves the cell. Without a tip,
    // any open one is hidden, and returning true either way keeps the base delegate from showing
    // the display text.
    if (!tip.isEmpty()) {
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace sorvane
