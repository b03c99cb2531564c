#pragma once

#include <cstddef>
#include <string_view>

namespace sorvane {

// The rows a CMyListCtrl shows, wherever they are kept: the list asks only for the rows it
// draws, so a list of a million rows costs nothing beyond the rows themselves.
class ListRows {
public:
    virtual ~ListRows() = default;

    virtual size_t RowCount() const = 0;
    // The bytes of a cell; empty for a column the row has no text for. Valid until the next
    // call or until the rows change, so rows may put a cell together when it is asked for.
    virtual std::string_view Text(size_t row, size_t column) const = 0;
};

}  // namespace sorvane
