#include "settings/ValueRow.h"

#include <algorithm>

namespace sorvane {
namespace {

// What a registry read gives with a buffer of 255 bytes: a name of at most 254 bytes and its
// terminator, data of at most 255 bytes.
constexpr size_t kReadBufferBytes = 255;
constexpr size_t kIndexLength = 4;

}  // namespace

bool AppendValueRows(const RegistryKey& key, std::vector<ValueRow>& rows) {
    const size_t firstNew = rows.size();
    for (const RegistryValue& value : key.values) {
        if (value.name.size() >= kReadBufferBytes || value.data.size() > kReadBufferBytes)
            return false;
        size_t indexLength = std::min(kIndexLength, value.name.size());
        rows.push_back({value.name.substr(0, indexLength), value.name.substr(indexLength),
                        value.data.substr(0, value.data.find('\0'))});
    }
    // Byte order of the four-digit indexes is their numeric order. Rows of equal index (edited
    // outside the program) keep the storage order, so the same file always reads the same.
    std::stable_sort(rows.begin() + static_cast<std::ptrdiff_t>(firstNew), rows.end(),
                     [](const ValueRow& a, const ValueRow& b) { return a.index < b.index; });
    return true;
}

}  // namespace sorvane
