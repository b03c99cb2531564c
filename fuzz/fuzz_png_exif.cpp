// Arbitrary bytes read as a PNG file: the chunk walk up to IDAT and the eXIf chunk. The walk must
// end, stay inside the bytes, and hand over only blocks the EXIF parser then reads safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/PngExif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return sorvane::fuzzing::FuzzExifFinder(sorvane::FindPngExif, data, size);
}
