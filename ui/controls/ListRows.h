#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/controls/CellLook.h"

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

    // How a cell is set apart beyond its text; plain by default.
    virtual CellLook Look(size_t, size_t) const { return {}; }
    // A cell's tooltip; empty gives the cell's whole text where the cell cuts it.
    virtual std::string Tooltip(size_t, size_t) const { return {}; }
    // The file whose thumbnail a row shows when the list shows thumbnails; empty for none.
    virtual std::string PicturePath(size_t) const { return {}; }
};

}  // namespace sorvane
