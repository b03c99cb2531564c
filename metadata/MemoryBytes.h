#pragma once

#include <cstddef>
#include <cstdint>

#include "metadata/ByteSource.h"

namespace sorvane {

// A block already in memory, seen as a byte source. The caller keeps the memory alive.
class MemoryBytes : public ByteSource {
public:
    MemoryBytes(const uint8_t* data, uint64_t size) : data_(data), size_(size) {}

    uint64_t Size() const override { return size_; }
    const uint8_t* Bytes(uint64_t offset, size_t count) override;
    const uint8_t* LastingBytes(uint64_t offset, size_t count) override {
        return Bytes(offset, count);
    }

private:
    const uint8_t* data_;
    uint64_t size_;
};

}  // namespace sorvane
