#pragma once

#include <string>
#include <vector>

#include "platform/RegistryDocument.h"

namespace sorvane {

// One stored rename rule as read back: the four-digit index, the find pattern, the replacement.
struct ValueRow {
    std::string index;
    std::string pattern;
    std::string replacement;

    bool operator==(const ValueRow&) const = default;
};

// Appends a row for every value of the key, as a registry read with 255-byte buffers gives them:
// the first four characters of the name, the rest of it, the data up to its first zero byte. The
// new rows are put in index order. A value whose name or data does not fit stops the reading:
// false, and the rows appended so far stay unsorted.
bool AppendValueRows(const RegistryKey& key, std::vector<ValueRow>& rows);

}  // namespace sorvane
