#pragma once

#include "metadata/ByteSource.h"
#include "metadata/ExifPayload.h"

namespace sorvane {

// The EXIF data of a PNG file: the payload of its eXIf chunk, which must come before the
// image data. The walk stops at the first IDAT chunk, so a large image is never read.
ExifSearch FindPngExif(ByteSource& file, TiffBlocks& blocks);

}  // namespace sorvane
