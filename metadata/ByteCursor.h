#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ByteOrder.h"

namespace sorvane {

// Reads big-endian numbers one after another from a block in memory. A read past the block's
// end gives 0 and marks the cursor failed, and so does every read after it, so a parser can
// read a whole record and check once.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // A number of count bytes, 0 to 8. The readers walk long tables of such numbers (the item
    // locations of a HEIF file), so the reads are inline.
    uint64_t Number(size_t count) {
        if (count > 8 || !Take(count)) {
            failed_ = true;
            return 0;
        }
        return BigEndian(data_ + position_ - count, static_cast<int>(count));
    }
    uint8_t U8() { return static_cast<uint8_t>(Number(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    uint64_t U64() { return Number(8); }
    void Skip(size_t count) {
        if (!Take(count)) failed_ = true;
    }
    // The next count bytes as they stand, or nullptr.
    const uint8_t* Bytes(size_t count);

    bool Failed() const { return failed_; }
    size_t Position() const { return position_; }

private:
    bool Take(size_t count) {
        if (failed_ || count > size_ - position_) return false;
        position_ += count;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace sorvane
