#pragma once

// Shared by the metadata fuzz targets: what every target does with the values it read, so
// that reading them, too, runs under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "metadata/ByteSource.h"
#include "metadata/ExifPayload.h"
#include "metadata/ExifReader.h"
#include "metadata/MemoryBytes.h"

namespace sorvane::fuzzing {

// Reads every getter's text and touches every byte of the thumbnail, which must lie inside
// the block it was found in.
inline void TouchValues(const ExifReader& reader) {
    size_t textBytes = reader.DateTimeText().size() + reader.FNumberText().size() +
                       reader.FocalLengthText().size() + reader.IsoText().size() +
                       reader.MakerWord(2).size() + reader.ModelWord(3).size() +
                       reader.LastError().size();
    const PhotoInfo& info = reader.Info();
    uint8_t thumbnailSum = 0;
    for (uint32_t i = 0; info.thumbnailOffset != nullptr && i < info.thumbnailLength; ++i) {
        thumbnailSum = static_cast<uint8_t>(thumbnailSum + info.thumbnailOffset[i]);
    }
    volatile size_t sink = textBytes + thumbnailSum;
    (void)sink;
}

// Parses the TIFF blocks a container reader found, as MediaReader does, and touches the
// values while the blocks still live.
inline void ParseAndTouch(const TiffBlocks& blocks) {
    ExifReader reader;
    for (const TiffBlock& block : blocks) {
        reader.ParseTiffBlock(block.data(), static_cast<uint32_t>(block.size()));
    }
    TouchValues(reader);
}

// The whole of a container reader's target: the fuzzed bytes as the file, the blocks it finds
// parsed and touched.
using ExifFinder = ExifSearch (*)(ByteSource& file, TiffBlocks& blocks);

inline int FuzzExifFinder(ExifFinder find, const uint8_t* data, size_t size) {
    MemoryBytes file(data, size);
    TiffBlocks blocks;
    find(file, blocks);
    ParseAndTouch(blocks);
    return 0;
}

}  // namespace sorvane::fuzzing
