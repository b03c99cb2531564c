/*
 * Keeps only units of several files, sorted by first index, and finds them by binary search.
 */
#include "engine/FileUnits.h"

#include <algorithm>

namespace sorvane {

void FileUnits::Add(const FileUnit& unit) {
    if (unit.FileCount() > 1) units_.push_back(unit);
}

FileUnit FileUnits::UnitAt(size_t index) const {
    auto found = std::lower_bound(units_.begin(), units_.end(), index,
                                  [](const FileUnit& unit, size_t at) { return unit.first < at; });
    // When no kept unit starts here, the file stands alone: index 7 gives {7, 1, 0}.
    if (found != units_.end() && found->first == index) return *found;
    return FileUnit{index, 1, 0};
}

}  // namespace sorvane
