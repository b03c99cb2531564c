// Arbitrary bytes read as a JPEG file: the head walk, the EXIF parser and the getters must
// neither crash nor read outside their buffers, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/FuzzedValues.h"
#include "metadata/ExifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty file is covered by the unit tests.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    sorvane::ExifReader reader;
    reader.ReadJpegSections(file);
    reader.HeadContains(file, "Photoshop");
    std::fclose(file);

    sorvane::fuzzing::TouchValues(reader);
    return 0;
}
