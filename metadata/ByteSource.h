#pragma once

#include <cstddef>
#include <cstdint>

namespace sorvane {

// Bytes of a file or of a block in memory, handed out by position. The metadata readers see
// every file through this, so that each read is checked against the end of what there is and
// a file is never read beyond a bounded head.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual uint64_t Size() const = 0;
    // The count bytes at offset, or nullptr when they do not all lie inside or cannot be read.
    // A pointer stays valid as long as the source; count 0 gives nullptr.
    virtual const uint8_t* Bytes(uint64_t offset, size_t count) = 0;
    // As Bytes, but only where the bytes are held for as long as the caller keeps the memory
    // the source was made from (a block in memory); nullptr for a file.
    virtual const uint8_t* LastingBytes(uint64_t offset, size_t count) = 0;
};

}  // namespace sorvane
