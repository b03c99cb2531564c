#pragma once

#include "metadata/ByteSource.h"
#include "metadata/ExifPayload.h"

namespace sorvane {

// The EXIF data of a WebP file: the payload of its RIFF "EXIF" chunk, which follows the image
// data; the chunks before it are skipped, not read.
ExifSearch FindWebpExif(ByteSource& file, TiffBlocks& blocks);

}  // namespace sorvane
