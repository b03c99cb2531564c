#pragma once

#include <QTableWidget>

#include <span>
#include <string>
#include <vector>

namespace sorvane {

struct TextPair {
    const char* first;
    const char* second;
};

// The report list of every tabular view: rows drawn by the program, all of one height taken
// from the control's font, grid lines between the cells, whole rows selected and painted in
// the palette's selection colours. Texts are kept as bytes and drawn in the default GUI font.
class CMyListCtrl : public QTableWidget {
    Q_OBJECT
public:
    // Longest part of a cell text that is drawn, in bytes.
    static constexpr size_t kMaxDrawnBytes = 255;

    explicit CMyListCtrl(QWidget* parent = nullptr);

    // Appends a column; the first one also turns on the grid lines and full-row selection.
    void AddColumn(const std::string& text, int widthInPixels);
    // Inserts row r of `rows` at position r, its texts in columns 0, 1, 2 ...; meant for an
    // empty list. Texts beyond the last column are dropped.
    void FillRows(const std::vector<std::vector<std::string>>& rows);
    void FillPairs(std::span<const TextPair> pairs);

    int ColumnCount() const { return columnCount_; }
    int ItemCount() const { return rowCount(); }
    std::string ItemText(int row, int column) const;
    void DeleteAllItems();
    void DeleteItem(int row);

    // Selected rows from the top; the first one, or -1 when none is selected.
    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    void SetRowSelected(int row, bool selected);
    // The row that keyboard selection continues from.
    void SetSelectionMark(int row);
    int SelectionMark() const;

    // Height of every row: the line spacing of the control's current font.
    int RowHeight() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetCellText(int row, int column, const std::string& text);
    void ApplyRowHeight();

    int columnCount_ = 0;
};

}  // namespace sorvane
