#pragma once

#include <QTableView>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sorvane {

class ListRows;
class ListRowsModel;
class ThumbnailLoader;

struct TextPair {
    const char* first;
    const char* second;
};

// How a cell shows a text that is wider than its column.
enum class LongTexts {
    Clipped,            // its first 255 bytes from the left, cut off at the column's edge
    ElidedAtTheFront,   // a path's front folders left out ("…/06/25/IMG_0001.JPG"), never its name
};

// The report list of every tabular view: rows drawn by the program, all of one height taken
// from the control's font, grid lines between the cells, whole rows selected and painted in
// the palette's selection colours. Texts are kept as bytes and drawn in the default GUI font;
// a cell that does not show its whole text gives it as its tooltip.
//
// The list is a view on its rows: it asks only for the rows it draws, so rows kept elsewhere
// (a plan of a million files, ShowRows) appear at once and scroll without delay.
class CMyListCtrl : public QTableView {
    Q_OBJECT
public:
    // Longest part of a cell text that a Clipped list draws, in bytes.
    static constexpr size_t kMaxDrawnBytes = 255;

    explicit CMyListCtrl(QWidget* parent = nullptr);
    ~CMyListCtrl() override;

    // Appends a column; the first one also turns on the grid lines and full-row selection.
    void AddColumn(const std::string& text, int widthInPixels);
    // Inserts row r of `rows` at position r, its texts in columns 0, 1, 2 ...; meant for an
    // empty list. Texts beyond the last column are not shown.
    void FillRows(const std::vector<std::vector<std::string>>& rows);
    void FillPairs(std::span<const TextPair> pairs);
    // Shows rows kept elsewhere in place of the list's rows.
    void ShowRows(std::unique_ptr<ListRows> rows);
    const ListRows& Rows() const;
    // Draws again the rows shown, whose texts or order changed in place.
    void RowsChanged();

    // Shows each row's thumbnail at the start of its first column, made by loader for the rows
    // in sight (the rows tell which file: PicturePath); nullptr shows none. Rows grow to hold
    // them. The loader must outlive the list or be taken away first.
    void ShowThumbnails(ThumbnailLoader* loader);
    ThumbnailLoader* Thumbnails() const { return thumbnails_; }
    static constexpr int kThumbnailSide = 40;

    // A click on a column's heading asks for the rows to be sorted by it (SortRequested), the
    // next click on it the other way round; the heading shows which.
    void SetSortable(bool sortable);

    // How texts wider than their column are shown; Clipped until set.
    void SetLongTexts(LongTexts how) { longTexts_ = how; }
    LongTexts LongTextsShown() const { return longTexts_; }
    // From now on the columns fill the list's width, however wide it grows, each keeping its
    // share of it: first that of the widths given to AddColumn, then what the user makes of
    // them by dragging a divider.
    void ShareWidthAmongColumns();

    int ColumnCount() const { return columnCount_; }
    int ItemCount() const;
    std::string ItemText(int row, int column) const;
    void DeleteAllItems();
    void DeleteItem(int row);

    // Selected rows from the top; the first one, or -1 when none is selected.
    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    // Adds a row to the selection.
    void SelectItem(int row);
    // The row that keyboard selection continues from.
    void SetSelectionMark(int row);
    int SelectionMark() const;

    // Height of every row: the line spacing of the control's current font, or the thumbnails'
    // height where the list shows them.
    int RowHeight() const;

    // Typing the start of a row's first text selects it, in lists of up to this many rows: a
    // search through a million rows would freeze the window at every key.
    static constexpr int kMaxTypeAheadRows = 10000;
    void keyboardSearch(const QString& search) override;

signals:
    void SortRequested(int column, Qt::SortOrder order);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyRowHeight();
    void FitColumnsToWidth();
    void OnColumnResized(int column);

    ListRowsModel* model_;
    int columnCount_ = 0;
    LongTexts longTexts_ = LongTexts::Clipped;
    std::vector<double> columnShares_;  // empty while the columns keep their own widths
    bool fittingColumns_ = false;
    ThumbnailLoader* thumbnails_ = nullptr;
};

}  // namespace sorvane
