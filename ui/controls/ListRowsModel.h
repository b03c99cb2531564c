#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/ListRows.h"
#include "ui/controls/TextTableRows.h"

namespace sorvane {

// The model of a CMyListCtrl: its column headings over the rows it shows. A cell gives its
// bytes under kBytesRole and its text, decoded, as its display text.
class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBytesRole = Qt::UserRole + 1;

    explicit ListRowsModel(QObject* parent = nullptr);
    ~ListRowsModel() override;

    void AddColumn(const std::string& heading);

    // Shows `rows` in place of the rows shown so far.
    void ShowRows(std::unique_ptr<ListRows> rows);
    const ListRows& Rows() const { return *rows_; }
    // The rows shown changed in place (their order, which of them show): the views ask again.
    void RowsChanged();

    // Puts rows of texts before the row at `position`. Rows kept elsewhere (ShowRows) are
    // dropped first: texts go only into a table of texts.
    void InsertTextRows(size_t position, std::vector<TextTableRows::Row> rows);
    // Removes a row of a table of texts; rows kept elsewhere cannot be removed one by one.
    void RemoveTextRow(size_t row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TextTableRows* TextRows() const;

    std::vector<QString> headings_;
    std::unique_ptr<ListRows> rows_;
};

}  // namespace sorvane
