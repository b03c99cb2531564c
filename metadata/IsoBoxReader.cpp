/*
 * Carries out the lookups and header decoding behind the reader's box walks. Find and FindChild
 * stop ForEach at the first box of a type, Payload and WholePayload hand out a box's leading bytes
 * within its bounds, and ReadHeader decodes one header, from a held parent's memory when it lies
 * there.
 */
#include "metadata/IsoBoxReader.h"

#include "platform/ByteOrder.h"
#include "metadata/FileWindow.h"

namespace sorvane {

bool IsoBoxReader::Find(uint64_t begin, uint64_t end, uint32_t type, IsoBox& found) {
    bool matched = false;
    ForEach(begin, end, [&](const IsoBox& box) {
        if (box.type != type) return true;
        found = box;
        matched = true;
        // Returning false ends the walk at the first match, so later boxes are neither visited nor
        // charged to the budget.
        return false;
    });
    return matched;
}

bool IsoBoxReader::FindChild(const IsoBox& parent, uint64_t headerBytes, uint32_t type,
                             IsoBox& found) {
    // A header longer than the payload would start past the parent's end, so it counts as damage
    // rather than absence.
    if (headerBytes > parent.PayloadSize()) {
        damaged_ = true;
        return false;
    }
    return Find(parent.payload + headerBytes, parent.end, type, found);
}

const uint8_t* IsoBoxReader::Payload(const IsoBox& box, size_t count) {
    if (count > box.PayloadSize()) return nullptr;
    return Bytes(box.payload, count);
}

const uint8_t* IsoBoxReader::WholePayload(const IsoBox& box) {
    if (box.PayloadSize() == 0 || box.PayloadSize() > FileWindow::kMostBytes) return nullptr;
    return Payload(box, static_cast<size_t>(box.PayloadSize()));
}

bool IsoBoxReader::ReadHeader(uint64_t at, uint64_t end, IsoBox& box) {
    const uint8_t* header = Bytes(at, kSmallHeader);
    if (header == nullptr) return false;
    const uint64_t room = end - at;
    uint64_t size = BigEndian32(header);
    uint64_t headerSize = kSmallHeader;
    // A box at 100 with a 64-bit size of 40 gets payload 116 and end 140.
    if (size == 1) {
        const uint8_t* large = room >= kLargeHeader ? Bytes(at + 8, 8) : nullptr;
        if (large == nullptr) return false;
        size = BigEndian(large, 8);
        headerSize = kLargeHeader;
    } else if (size == 0) {
        size = room;
    }
    // A size below its header or beyond the room left would move the walk backwards or out of its
    // parent.
    if (size < headerSize || size > room) return false;
    box.type = BigEndian32(header + 4);
    box.payload = at + headerSize;
    box.end = at + size;
    return true;
}

}  // namespace sorvane
