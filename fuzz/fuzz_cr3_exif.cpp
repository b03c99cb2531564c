// Arbitrary bytes read as a Canon CR3 file: moov, Canon's uuid box and its CMT1 and CMT2 blocks.
// The walk must end, stay inside the bytes, and hand over only blocks the EXIF parser then reads
// safely.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/Cr3Exif.h"
#include "metadata/MemoryBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorvane::MemoryBytes file(data, size);
    sorvane::TiffBlocks blocks;
    sorvane::FindCr3Exif(file, blocks);
    sorvane::fuzzing::ParseAndTouch(blocks);
    return 0;
}
