// Arbitrary bytes read as a HEIF image (HEIC, HEIF, AVIF): the meta, iinf and iloc boxes and the
// Exif item's extents. The walk must end, stay inside the bytes, and hand over only blocks the EXIF
// parser then reads safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/HeifExif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return sorvane::fuzzing::FuzzExifFinder(sorvane::FindHeifExif, data, size);
}
