// Arbitrary bytes read as a WebP file: the RIFF chunk walk and the EXIF chunk. The walk must end,
// stay inside the bytes, and hand over only blocks the EXIF parser then reads safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/WebpExif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return sorvane::fuzzing::FuzzExifFinder(sorvane::FindWebpExif, data, size);
}
