/*
 * Drops an optional six-byte "Exif\0\0" header and copies the remaining bytes into a new TIFF
 * block; a payload without the header is copied whole.
 */
#include "metadata/ExifPayload.h"

#include <cstring>

namespace sorvane {

void AddExifPayload(TiffBlocks& blocks, const uint8_t* payload, size_t size) {
    constexpr size_t kExifHeaderSize = 6;
    if (size >= kExifHeaderSize && std::memcmp(payload, "Exif\0\0", kExifHeaderSize) == 0) {
        payload += kExifHeaderSize;
        size -= kExifHeaderSize;
    }
    blocks.emplace_back(payload, payload + size);
}

}  // namespace sorvane
