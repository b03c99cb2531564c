/*
 * Hands out pointers into a caller-owned block, refusing empty or out-of-range requests.
 */
#include "metadata/MemoryBytes.h"

namespace sorvane {

const uint8_t* MemoryBytes::Bytes(uint64_t offset, size_t count) {
    if (count == 0 || offset > size_ || count > size_ - offset) return nullptr;
    return data_ + offset;
}

}  // namespace sorvane
