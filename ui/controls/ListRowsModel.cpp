/*
 * Adapts a ListRows to Qt's table model: headings_ gives the columns, and rows_ gives the row
 * count and cell texts. Whole row sets are swapped or refreshed with model resets. Rows of texts
 * are inserted and removed with row notifications, after switching to a TextTableRows when other
 * rows are shown.
 */
#include "ui/controls/ListRowsModel.h"

#include <algorithm>
#include <climits>

namespace sorvane {

ListRowsModel::ListRowsModel(QObject* parent)
    : QAbstractTableModel(parent), rows_(std::make_unique<TextTableRows>()) {}

ListRowsModel::~ListRowsModel() = default;

void ListRowsModel::AddColumn(const std::string& heading) {
    const int column = static_cast<int>(headings_.size());
    beginInsertColumns(QModelIndex(), column, column);
    headings_.push_back(QString::fromUtf8(heading.data(), static_cast<qsizetype>(heading.size())));
    endInsertColumns();
}

void ListRowsModel::ShowRows(std::unique_ptr<ListRows> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ListRowsModel::RowsChanged() {
    beginResetModel();
    endResetModel();
}

TextTableRows* ListRowsModel::TextRows() const { return dynamic_cast<TextTableRows*>(rows_.get()); }

void ListRowsModel::InsertTextRows(size_t position, std::vector<TextTableRows::Row> rows) {
    // An empty batch returns early, since announcing it would give a last row before the first.
    if (rows.empty()) {
        return;
    }
    if (TextRows() == nullptr) {
        ShowRows(std::make_unique<TextTableRows>());
    }
    // A position past the end appends: inserting at position 10 into 3 rows inserts at 3,
    // announced as rows 3 onward.
    position = std::min(position, rows_->RowCount());
    const int first = static_cast<int>(position);
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    TextRows()->Insert(position, std::move(rows));
    endInsertRows();
}

void ListRowsModel::RemoveTextRow(size_t row) {
    TextTableRows* texts = TextRows();
    if (texts == nullptr || row >= texts->RowCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row));
    texts->Remove(row);
    endRemoveRows();
}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // Qt counts rows in int, so a larger row set shows only its first INT_MAX rows.
    return static_cast<int>(std::min<size_t>(rows_->RowCount(), INT_MAX));
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != kBytesRole && role != Qt::DisplayRole)) {
        return {};
    }
    // The view from Text is copied into the returned value at once, because it stays valid only
    // until the next call.
    const std::string_view text =
        rows_->Text(static_cast<size_t>(index.row()), static_cast<size_t>(index.column()));
    if (role == kBytesRole) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(headings_.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return headings_[static_cast<size_t>(section)];
}

}  // namespace sorvane
