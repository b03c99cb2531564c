#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvane {

// Reads big-endian numbers one after another from a block in memory. A read past the block's
// end gives 0 and marks the cursor failed, and so does every read after it, so a parser can
// read a whole record and check once.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // A number of count bytes, 0 to 8.
    uint64_t Number(size_t count);
    uint8_t U8() { return static_cast<uint8_t>(Number(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    uint64_t U64() { return Number(8); }
    void Skip(size_t count);
    // The next count bytes as they stand, or nullptr.
    const uint8_t* Bytes(size_t count);

    bool Failed() const { return failed_; }
    size_t Position() const { return position_; }

private:
    bool Take(size_t count);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace sorvane
