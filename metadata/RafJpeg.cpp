#include "metadata/RafJpeg.h"

#include "platform/ByteOrder.h"

namespace sorvane {
namespace {

// The header's big-endian offset of the JPEG, after the magic text, the format version, the
// camera number and name, and the directory version.
constexpr uint64_t kJpegOffsetField = 84;

}  // namespace

std::optional<uint64_t> FindRafJpeg(ByteSource& file) {
    const uint8_t* field = file.Bytes(kJpegOffsetField, 4);
    if (field == nullptr) return std::nullopt;
    const uint64_t offset = BigEndian32(field);
    if (offset < kJpegOffsetField + 4 || offset >= file.Size()) return std::nullopt;
    return offset;
}

}  // namespace sorvane
