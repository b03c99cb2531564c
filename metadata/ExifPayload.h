#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorvane {

// TIFF blocks that a container reader found, in file order, each to be handed to
// ExifReader::ParseTiffBlock. They are kept as long as the reader, whose thumbnail location
// may point into them.
using TiffBlock = std::vector<uint8_t>;
using TiffBlocks = std::vector<TiffBlock>;

// What a container reader found.
enum class ExifSearch {
    kFound,    // one or more TIFF blocks
    kAbsent,   // a sound file without EXIF data
    kDamaged,  // the file's structure is broken or lies past the read limit
};

// Adds a container's EXIF payload as a TIFF block. Writers disagree on whether the payload
// starts with the "Exif\0\0" header of a JPEG's APP1 section; it is dropped where it is there.
void AddExifPayload(TiffBlocks& blocks, const uint8_t* payload, size_t size);

}  // namespace sorvane
