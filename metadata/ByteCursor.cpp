#include "metadata/ByteCursor.h"

#include "platform/ByteOrder.h"

namespace sorvane {

uint64_t ByteCursor::Number(size_t count) {
    if (count > 8 || !Take(count)) {
        failed_ = true;
        return 0;
    }
    return BigEndian(data_ + position_ - count, static_cast<int>(count));
}

void ByteCursor::Skip(size_t count) {
    if (!Take(count)) failed_ = true;
}

const uint8_t* ByteCursor::Bytes(size_t count) {
    if (!Take(count)) {
        failed_ = true;
        return nullptr;
    }
    return data_ + position_ - count;
}

bool ByteCursor::Take(size_t count) {
    if (failed_ || count > size_ - position_) return false;
    position_ += count;
    return true;
}

}  // namespace sorvane
