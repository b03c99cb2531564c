#include "ui/controls/CMyListCtrl.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

#include "ui/controls/ListRowDelegate.h"

namespace sorvane {

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new ListRowDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
    ApplyRowHeight();
}

int CMyListCtrl::RowHeight() const { return fontMetrics().lineSpacing(); }

void CMyListCtrl::ApplyRowHeight() { verticalHeader()->setDefaultSectionSize(RowHeight()); }

void CMyListCtrl::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ApplyRowHeight();
    }
}

void CMyListCtrl::AddColumn(const std::string& text, int widthInPixels) {
    if (columnCount_ == 0) {
        setShowGrid(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    insertColumn(columnCount_);
    setHorizontalHeaderItem(columnCount_, new QTableWidgetItem(QString::fromUtf8(text)));
    setColumnWidth(columnCount_, widthInPixels);
    ++columnCount_;
}

void CMyListCtrl::SetCellText(int row, int column, const std::string& text) {
    if (column >= columnCount()) {
        return;
    }
    auto* item =
        new QTableWidgetItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    item->setData(ListRowDelegate::kBytesRole,
                  QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    setItem(row, column, item);
}

void CMyListCtrl::FillRows(const std::vector<std::vector<std::string>>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const int position = std::min(static_cast<int>(r), rowCount());
        for (size_t j = 0; j < rows[r].size(); ++j) {
            if (j == 0) {
                insertRow(position);
            }
            SetCellText(position, static_cast<int>(j), rows[r][j]);
        }
    }
}

void CMyListCtrl::FillPairs(std::span<const TextPair> pairs) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(pairs.size());
    for (const TextPair& pair : pairs) {
        rows.push_back({pair.first, pair.second});
    }
    FillRows(rows);
}

std::string CMyListCtrl::ItemText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell == nullptr ? std::string()
                           : cell->data(ListRowDelegate::kBytesRole).toByteArray().toStdString();
}

void CMyListCtrl::DeleteAllItems() { setRowCount(0); }

void CMyListCtrl::DeleteItem(int row) {
    if (row >= 0 && row < rowCount()) {
        removeRow(row);
    }
}

std::vector<int> CMyListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CMyListCtrl::FirstSelectedRow() const {
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void CMyListCtrl::SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const auto command = (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                         QItemSelectionModel::Rows;
    selectionModel()->select(model()->index(row, 0), command);
}

void CMyListCtrl::SetSelectionMark(int row) {
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

int CMyListCtrl::SelectionMark() const { return currentRow(); }

}  // namespace sorvane
