// Arbitrary bytes read as a TIFF-based file (TIFF, camera RAW) in place: the header with the
// camera makers' magic numbers, the directory walk over the whole file, and the getters.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/ExifReader.h"
#include "metadata/MemoryBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorvane::MemoryBytes file(data, size);
    sorvane::ExifReader reader;
    reader.ParseTiffFile(file);
    sorvane::fuzzing::TouchValues(reader);
    return 0;
}
