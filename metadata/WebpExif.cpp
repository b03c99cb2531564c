#include "metadata/WebpExif.h"

#include <algorithm>

#include "platform/ByteOrder.h"
#include "metadata/WalkBudget.h"

namespace sorvane {
namespace {

constexpr uint64_t kRiffHeaderSize = 12;  // "RIFF", the size of what follows, "WEBP"
constexpr uint64_t kChunkHeaderSize = 8;  // the chunk's code and size

}  // namespace

ExifSearch FindWebpExif(ByteSource& file, TiffBlocks& blocks) {
    const uint8_t* riff = file.Bytes(0, kRiffHeaderSize);
    if (riff == nullptr) return ExifSearch::kDamaged;
    // A RIFF size that claims more than the file holds is taken as far as the file goes.
    const uint64_t end = std::min<uint64_t>(file.Size(), uint64_t{8} + LittleEndian32(riff + 4));
    WalkBudget budget;
    for (uint64_t at = kRiffHeaderSize; end > at && end - at >= kChunkHeaderSize;) {
        if (!budget.Take()) return ExifSearch::kDamaged;
        const uint8_t* header = file.Bytes(at, kChunkHeaderSize);
        if (header == nullptr) return ExifSearch::kDamaged;
        const uint32_t code = BigEndian32(header);
        const uint32_t size = LittleEndian32(header + 4);
        const uint64_t data = at + kChunkHeaderSize;
        if (size > end - data) return ExifSearch::kDamaged;
        if (code == FourCC("EXIF")) {
            const uint8_t* payload = size == 0 ? nullptr : file.Bytes(data, size);
            if (payload == nullptr) return ExifSearch::kDamaged;
            AddExifPayload(blocks, payload, size);
            return ExifSearch::kFound;
        }
        at = data + size + (size & 1);  // chunks are padded to an even size
    }
    return ExifSearch::kAbsent;
}

}  // namespace sorvane
