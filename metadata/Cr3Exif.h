#pragma once

#include "metadata/ByteSource.h"
#include "metadata/ExifPayload.h"

namespace sorvane {

// The EXIF data of a Canon CR3 file: in moov, Canon's uuid box holds CMT1 (the first
// directory) and CMT2 (the EXIF directory), each a TIFF block of its own, found in that order.
ExifSearch FindCr3Exif(ByteSource& file, TiffBlocks& blocks);

}  // namespace sorvane
