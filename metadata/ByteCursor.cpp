/*
 * Hands out raw byte spans, failing the cursor as number reads do.
 */
#include "metadata/ByteCursor.h"

namespace sorvane {

const uint8_t* ByteCursor::Bytes(size_t count) {
    if (!Take(count)) {
        failed_ = true;
        return nullptr;
    }
    return data_ + position_ - count;
}

}  // namespace sorvane
