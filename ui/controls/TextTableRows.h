#pragma once

#include <string>
#include <vector>

#include "ui/controls/ListRows.h"

namespace sorvane {

// Rows of texts kept by the list itself: what FillRows and FillPairs put in.
class TextTableRows : public ListRows {
public:
    using Row = std::vector<std::string>;

    size_t RowCount() const override { return rows_.size(); }
    std::string_view Text(size_t row, size_t column) const override;

    // Puts `rows` before the row at `position`, in their order.
    void Insert(size_t position, std::vector<Row> rows);
    void Remove(size_t row);

private:
    std::vector<Row> rows_;
};

}  // namespace sorvane
