/*
 * Keeps rows of texts in memory as a vector of string vectors. The model checks or clamps
 * positions before calling Insert and Remove, and a column beyond a row's texts reads as empty.
 */
#include "ui/controls/TextTableRows.h"

#include <iterator>

namespace sorvane {

std::string_view TextTableRows::Text(size_t row, size_t column) const {
    const Row& texts = rows_[row];
    return column < texts.size() ? std::string_view(texts[column]) : std::string_view();
}

void TextTableRows::Insert(size_t position, std::vector<Row> rows) {
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position),
                 std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void TextTableRows::Remove(size_t row) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

}  // namespace sorvane
