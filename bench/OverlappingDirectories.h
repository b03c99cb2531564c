#pragma once

#include <cstdint>
#include <string>

#include "metadata/ExifTags.h"

namespace sorvane::bench {

// A little-endian TIFF block made to make a directory walk take time by the square of its size:
// its first directory has `links` entries that each link the EXIF sub-directory at another
// offset, 12 bytes apart, inside one long run of entries; read from each of those offsets the
// run is a directory of all the entries after it, whose count stands in the last two bytes of
// the entry before. Visiting each offset once does not bound such a walk; only a budget of
// entries does. With 43,000 links the block has about 1 MB. Header-only, for the benchmark,
// the seeds of the fuzz targets and the tests alike.
inline std::string OverlappingDirectoriesTiff(uint32_t links) {
    auto little = [](uint64_t value, int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
        return bytes;
    };
    constexpr uint32_t kFirstDirectory = 8;
    const uint32_t run = kFirstDirectory + 2 + 12 * links + 4;  // where the long run starts
    std::string tiff = "II" + little(42, 2) + little(kFirstDirectory, 4) + little(links, 2);
    for (uint32_t k = 0; k < links; ++k)  // ExifIFDPointer, LONG, 1, the offset
        tiff += little(exif::kExifDirectory, 2) + little(exif::kLong, 2) + little(1, 4) +
                little(run + 12 * k, 4);
    tiff += little(0, 4);
    tiff += little(links, 2);  // the run read from its start: all of its entries
    for (uint32_t k = 0; k < links; ++k) {
        // A tag no reader keeps, SHORT, 1; its value's last two bytes are the count of the
        // directory read from the next offset.
        tiff += little(0x0001, 2) + little(3, 2) + little(1, 4) + little(0, 2) +
                little(links - k - 1, 2);
    }
    return tiff + little(0, 4);
}

}  // namespace sorvane::bench
