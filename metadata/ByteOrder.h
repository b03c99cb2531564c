#pragma once

#include <cstdint>

namespace sorvane {

// Numbers of container headers, which fix their own byte order (the EXIF block's numbers
// follow its "II" or "MM" mark instead).
inline uint64_t BigEndian(const uint8_t* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

inline uint16_t BigEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(BigEndian(bytes, 2));
}

inline uint32_t BigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(BigEndian(bytes, 4));
}

inline uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

// A four-character code ("ftyp", "Exif") as the big-endian number its bytes make.
constexpr uint32_t FourCC(const char (&code)[5]) {
    return uint32_t{static_cast<uint8_t>(code[0])} << 24 |
           uint32_t{static_cast<uint8_t>(code[1])} << 16 |
           uint32_t{static_cast<uint8_t>(code[2])} << 8 | uint32_t{static_cast<uint8_t>(code[3])};
}

}  // namespace sorvane
