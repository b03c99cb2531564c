/*
 * Presents rows held by a ListRowsModel in a table whose rows all share one fixed height and are
 * drawn by ListRowDelegate. Rows come in either as texts copied into the model (FillRows,
 * FillPairs) or as a ListRows object handed over whole (ShowRows). After ShareWidthAmongColumns,
 * columnShares_ holds each column's fraction of the viewport width, and resizes of the list or of
 * a column both go through FitColumnsToWidth. fittingColumns_ guards that routine against the
 * sectionResized signals its own width changes send back. Thumbnails, sort requests and type-ahead
 * search are switched on separately.
 */
#include "ui/controls/CMyListCtrl.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/controls/ListRowDelegate.h"
#include "ui/controls/ListRowsModel.h"
#include "ui/thumbnails/ThumbnailLoader.h"

namespace sorvane {

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTableView(parent), model_(new ListRowsModel(this)) {
    // Every row is as tall as the font's line: the rows' heights are never measured, which a
    // list of a million rows could not afford.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the header's minimum section size could make rows taller than a small font's
    // line.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->hide();
    setModel(model_);
    setItemDelegate(new ListRowDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
    // Every column width change, whether made by the user or by this class, comes back through
    // OnColumnResized.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { OnColumnResized(column); });
    ApplyRowHeight();
}

CMyListCtrl::~CMyListCtrl() = default;

int CMyListCtrl::RowHeight() const {
    const int line = fontMetrics().lineSpacing();
    // A thumbnail row holds the 40-pixel side plus 2 pixels; with a 17-pixel line and thumbnails
    // shown, the height is 42.
    return thumbnails_ != nullptr ? std::max(line, kThumbnailSide + 2) : line;
}

void CMyListCtrl::ApplyRowHeight() { verticalHeader()->setDefaultSectionSize(RowHeight()); }

void CMyListCtrl::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Row height follows the font, so a font change must reset it.
        ApplyRowHeight();
    }
}

void CMyListCtrl::keyboardSearch(const QString& search) {
    // Larger lists ignore typed keys rather than search every row.
    if (ItemCount() <= kMaxTypeAheadRows) {
        QTableView::keyboardSearch(search);
    }
}

void CMyListCtrl::AddColumn(const std::string& text, int widthInPixels) {
    // The constructor turns the grid off; the first column turns it back on.
    if (columnCount_ == 0) {
        setShowGrid(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    model_->AddColumn(text);
    // columnCount_ is still the new column's index here, so it is incremented only afterwards.
    setColumnWidth(columnCount_, widthInPixels);
    ++columnCount_;
}

void CMyListCtrl::FillRows(const std::vector<std::vector<std::string>>& rows) {
    // Row r goes to position r: on an empty list that is the order given; on a filled one the
    // new rows come first.
    model_->InsertTextRows(0, rows);
}

void CMyListCtrl::FillPairs(std::span<const TextPair> pairs) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(pairs.size());
    for (const TextPair& pair : pairs) {
        // The pointed-to texts are copied into std::string, so the pairs need not outlive the
        // call.
        rows.push_back({pair.first, pair.second});
    }
    FillRows(rows);
}

void CMyListCtrl::ShowRows(std::unique_ptr<ListRows> rows) { model_->ShowRows(std::move(rows)); }

const ListRows& CMyListCtrl::Rows() const { return model_->Rows(); }

void CMyListCtrl::RowsChanged() { model_->RowsChanged(); }

void CMyListCtrl::ShowThumbnails(ThumbnailLoader* loader) {
    if (thumbnails_ != nullptr) {
        // The previous loader's scroll link and its links to this list are cut before the new
        // loader is set.
        disconnect(thumbnails_, nullptr, this, nullptr);
        disconnect(verticalScrollBar(), &QScrollBar::valueChanged, thumbnails_, nullptr);
    }
    thumbnails_ = loader;
    if (loader != nullptr) {
        connect(loader, &ThumbnailLoader::Ready, viewport(), qOverload<>(&QWidget::update));
        // What was asked for the rows scrolled away is no longer wanted; the rows now in
        // sight ask as they are drawn.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, loader,
                &ThumbnailLoader::DropWaiting);
    }
    // Row height depends on whether thumbnails are shown, so it is reapplied both when a loader is
    // set and when it is removed.
    ApplyRowHeight();
    viewport()->update();
}

void CMyListCtrl::SetSortable(bool sortable) {
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(sortable);
    header->setSortIndicatorShown(sortable);
    // Column -1 clears the indicator, so a list that has just become sortable shows no sort
    // column.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Removes the previous call's relay, so calling this again does not emit SortRequested twice
    // per click. The sorting itself is left to whatever receives the signal.
    disconnect(header, &QHeaderView::sortIndicatorChanged, this, nullptr);
    if (sortable) {
        connect(header, &QHeaderView::sortIndicatorChanged, this,
                [this](int column, Qt::SortOrder order) { emit SortRequested(column, order); });
    }
}

int CMyListCtrl::ItemCount() const { return model_->rowCount(); }

std::string CMyListCtrl::ItemText(int row, int column) const {
    // A row or column out of range gives an empty string rather than reaching the rows.
    if (row < 0 || row >= ItemCount() || column < 0 || column >= columnCount_) {
        return {};
    }
    return std::string(model_->Rows().Text(static_cast<size_t>(row), static_cast<size_t>(column)));
}

// Clears the list by handing the model an empty TextTableRows, which also drops any rows shown
// through ShowRows.
void CMyListCtrl::DeleteAllItems() { model_->ShowRows(std::make_unique<TextTableRows>()); }

void CMyListCtrl::DeleteItem(int row) {
    // Negative rows are ignored; the upper bound is left to the model.
    if (row >= 0) {
        model_->RemoveTextRow(static_cast<size_t>(row));
    }
}

std::vector<int> CMyListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // Sorted because the selection model need not list rows from the top.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CMyListCtrl::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void CMyListCtrl::SelectItem(int row) {
    if (row >= 0 && row < ItemCount()) {
        // Adds the whole row to the selection without clearing rows already selected.
        selectionModel()->select(model_->index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void CMyListCtrl::SetSelectionMark(int row) {
    // NoUpdate moves the current row without changing which rows are selected.
    selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

// An invalid current index gives -1.
int CMyListCtrl::SelectionMark() const { return currentIndex().row(); }

void CMyListCtrl::ShareWidthAmongColumns() {
    std::vector<int> widths;
    for (int column = 0; column < columnCount_; ++column) {
        widths.push_back(columnWidth(column));
    }
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    columnShares_.clear();
    for (int width : widths) {
        // Shares follow the widths given so far: 100 and 300 pixels give 0.25 and 0.75. When every
        // width is 0, each column gets an equal share.
        columnShares_.push_back(total > 0 ? width / total : 1.0 / columnCount_);
    }
    FitColumnsToWidth();
}

void CMyListCtrl::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Refits only after the base class has resized the viewport, so the new width is the one used.
    FitColumnsToWidth();
}

// Every column but the last takes its share of the width; the last one takes the rest, so the
// columns end exactly at the list's right edge.
void CMyListCtrl::FitColumnsToWidth() {
    // The flag stops the sectionResized signals, sent by the setColumnWidth calls below, from
    // starting another refit inside this one.
    if (columnShares_.empty() || fittingColumns_) {
        return;
    }
    fittingColumns_ = true;
    const int width = viewport()->width();
    int used = 0;
    const int last = static_cast<int>(columnShares_.size()) - 1;
    for (int column = 0; column < last; ++column) {
        // Example: with a viewport 500 wide and shares 0.25 and 0.75, column 0 gets 125 and the
        // last column 375. With three shares of 1/3 and a width of 100, the first two get 33 each
        // and the last gets 34, so rounding leaves no gap here.
        const int share = static_cast<int>(std::lround(columnShares_[column] * width));
        setColumnWidth(column, share);
        used += share;
    }
    setColumnWidth(last, std::max(0, width - used));
    fittingColumns_ = false;
}

// The user dragged the divider after `column`: it keeps its new width, and the last column
// gives or takes the difference.
void CMyListCtrl::OnColumnResized(int column) {
    const int width = viewport()->width();
    // Signals that arrive during a refit, before any shares exist, or while the list has no width
    // are ignored.
    if (columnShares_.empty() || fittingColumns_ || width <= 0) {
        return;
    }
    const int last = static_cast<int>(columnShares_.size()) - 1;
    // Dragging the last column changes no share, so the refit below puts that column back to its
    // share.
    if (column < last) {
        const double before = columnShares_[column];
        const double now = static_cast<double>(columnWidth(column)) / width;
        columnShares_[column] = now;
        // Example: width 500, shares 0.25 and 0.75, column 0 dragged to 200 pixels. Its share
        // becomes 0.4 and the last share 0.6, so the refit gives widths of 200 and 300. The last
        // share never drops below 0.
        columnShares_[last] = std::max(0.0, columnShares_[last] + before - now);
    }
    FitColumnsToWidth();
}

}  // namespace sorvane
