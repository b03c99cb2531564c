#pragma once

#include "metadata/ByteSource.h"
#include "metadata/ExifPayload.h"

namespace sorvane {

// The EXIF data of a HEIF image (HEIC, HEIF, AVIF): the item of type "Exif" that the meta
// box lists in iinf, put together from its iloc extents (in the file, or in the meta box's
// idat; one or several). The item starts with the 4-byte offset of the TIFF header that
// follows it. The extents may lie anywhere, the end of the file included; only they are read.
ExifSearch FindHeifExif(ByteSource& file, TiffBlocks& blocks);

}  // namespace sorvane
