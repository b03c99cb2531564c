#pragma once

#include <string>

namespace sorvane {

// One stored rename rule as read back: the four-digit index, the find pattern, the replacement.
struct ValueRow {
    std::string index;
    std::string pattern;
    std::string replacement;
};

}  // namespace sorvane
