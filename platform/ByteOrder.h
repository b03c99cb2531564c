#pragma once

#include <cstdint>

namespace sorvane {

// Which end of a number comes first in a file: container headers fix their own, an EXIF block
// follows its "II" or "MM" mark, a UTF-16 text its byte-order mark.
enum class ByteOrder { LittleEndian, BigEndian };

// The unsigned number of count bytes (up to 8) in that order.
inline uint64_t ReadUnsigned(const uint8_t* bytes, int count, ByteOrder order) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[order == ByteOrder::BigEndian ? i : count - 1 - i];
    return value;
}

inline uint16_t Read16(const uint8_t* bytes, ByteOrder order) {
    return static_cast<uint16_t>(ReadUnsigned(bytes, 2, order));
}

inline uint32_t Read32(const uint8_t* bytes, ByteOrder order) {
    return static_cast<uint32_t>(ReadUnsigned(bytes, 4, order));
}

inline uint64_t BigEndian(const uint8_t* bytes, int count) {
    return ReadUnsigned(bytes, count, ByteOrder::BigEndian);
}

inline uint16_t BigEndian16(const uint8_t* bytes) { return Read16(bytes, ByteOrder::BigEndian); }

inline uint32_t BigEndian32(const uint8_t* bytes) { return Read32(bytes, ByteOrder::BigEndian); }

inline uint32_t LittleEndian32(const uint8_t* bytes) {
    return Read32(bytes, ByteOrder::LittleEndian);
}

// A four-character code ("ftyp", "Exif") as the big-endian number its bytes make.
constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t{static_cast<uint8_t>(code[0])} << 24 |
           uint32_t{static_cast<uint8_t>(code[1])} << 16 |
           uint32_t{static_cast<uint8_t>(code[2])} << 8 | uint32_t{static_cast<uint8_t>(code[3])};
}

}  // namespace sorvane
