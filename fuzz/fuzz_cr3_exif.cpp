// Arbitrary bytes read as a Canon CR3 file: moov, Canon's uuid box and its CMT1 and CMT2 blocks.
// The walk must end, stay inside the bytes, and hand over only blocks the EXIF parser then reads
// safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/Cr3Exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return sorvane::fuzzing::FuzzExifFinder(sorvane::FindCr3Exif, data, size);
}
