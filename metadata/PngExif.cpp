/*
 * Finds a PNG's eXIf chunk by walking chunk headers after the 8-byte signature, charging each to a
 * walk budget, and stops at the first image-data or end chunk.
 */
#include "metadata/PngExif.h"

#include "platform/ByteOrder.h"
#include "metadata/WalkBudget.h"

namespace sorvane {
namespace {

constexpr uint64_t kSignatureSize = 8;
constexpr uint64_t kChunkHeaderSize = 8;  // length and type
constexpr uint64_t kCrcSize = 4;
// The PNG format caps a chunk length at 2^31 - 1; a larger one marks the file damaged.
constexpr uint32_t kLongestChunk = 0x7FFFFFFF;

}  // namespace

ExifSearch FindPngExif(ByteSource& file, TiffBlocks& blocks) {
    const uint64_t size = file.Size();
    if (size < kSignatureSize) return ExifSearch::kDamaged;
    WalkBudget budget;
    for (uint64_t at = kSignatureSize; size - at >= kChunkHeaderSize;) {
        if (!budget.Take()) return ExifSearch::kDamaged;
        const uint8_t* header = file.Bytes(at, kChunkHeaderSize);
        if (header == nullptr) return ExifSearch::kDamaged;
        const uint32_t length = BigEndian32(header);
        const uint32_t type = BigEndian32(header + 4);
        if (length > kLongestChunk) return ExifSearch::kDamaged;
        if (type == FourCC("IDAT") || type == FourCC("IEND")) return ExifSearch::kAbsent;
        const uint64_t data = at + kChunkHeaderSize;
        if (type == FourCC("eXIf")) {
            // An empty eXIf chunk counts as damage, as does one cut short by the file's end.
            const uint8_t* payload = length == 0 ? nullptr : file.Bytes(data, length);
            if (payload == nullptr) return ExifSearch::kDamaged;
            AddExifPayload(blocks, payload, length);
            return ExifSearch::kFound;
        }
        // This skips the data and CRC: a chunk at 8 with length 13 moves the walk to 8 + 8 + 13 +
        // 4 = 33.
        at = data + length + kCrcSize;
        if (at > size) return ExifSearch::kDamaged;
    }
    return ExifSearch::kAbsent;
}

}  // namespace sorvane
