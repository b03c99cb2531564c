#include "metadata/HeifExif.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "metadata/ByteCursor.h"
#include "platform/ByteOrder.h"
#include "metadata/FileWindow.h"
#include "metadata/IsoBoxReader.h"

namespace sorvane {
namespace {

constexpr uint32_t kExifItemType = FourCC("Exif");
// Where an item's extents lie.
enum class Construction : uint16_t { kFileOffset = 0, kIdatOffset = 1 };

struct Extent {
    uint64_t offset;
    uint64_t length;  // 0: to the end of the file, or of idat
};

// Byte counts of the iloc fields, each 0, 4 or 8.
struct FieldSizes {
    uint8_t offset, length, baseOffset, index;
};

struct ItemLocation {
    Construction construction = Construction::kFileOffset;
    std::vector<Extent> extents;
};

// The item id of the first "Exif" item entry (version 2 or 3; older entries have no type).
std::optional<uint32_t> ExifItemId(IsoBoxReader& boxes, const IsoBox& iinf) {
    const uint8_t* header = boxes.Payload(iinf, IsoBoxReader::kFullBoxHeader);
    if (header == nullptr) return std::nullopt;
    const uint64_t countBytes = header[0] == 0 ? 2 : 4;
    std::optional<uint32_t> found;
    boxes.ForEachChild(iinf, IsoBoxReader::kFullBoxHeader + countBytes, [&](const IsoBox& infe) {
        if (infe.type != FourCC("infe")) return true;
        // Version 3 has a 32-bit item id: 14 bytes up to the type.
        const auto length = static_cast<size_t>(std::min<uint64_t>(infe.PayloadSize(), 14));
        const uint8_t* entry = boxes.Payload(infe, length);
        if (entry == nullptr) return true;
        ByteCursor cursor(entry, length);
        const uint8_t version = cursor.U8();
        if (version < 2) return true;
        cursor.Skip(3);  // flags
        const uint32_t itemId = version == 2 ? cursor.U16() : cursor.U32();
        cursor.Skip(2);  // protection index
        if (cursor.U32() != kExifItemType || cursor.Failed()) return true;
        found = itemId;
        return false;
    });
    return found;
}

// The largest number a field of that many bytes (0 to 8) holds.
uint64_t LargestOf(uint8_t bytes) {
    return bytes >= 8 ? UINT64_MAX : (uint64_t{1} << (8 * bytes)) - 1;
}

// Reads an iloc entry's fields after its item id, keeping its extents in location when there is
// one (the entry sought) and passing over them otherwise: a photo's tiles, often dozens of
// items, are walked past with no allocation and, where no offset of the entry can overflow, no
// read of their fields. False when the fields run past the box or the walk budget. Each extent
// takes a step of the budget, kept or not: one whose fields all have size 0 takes no byte of
// the box, so only the budget bounds how many of them a crafted box lists.
bool ReadLocation(IsoBoxReader& boxes, ByteCursor& cursor, uint8_t version, const FieldSizes& sizes,
                  ItemLocation* location) {
    const uint16_t construction = version == 1 || version == 2 ? cursor.U16() & 0x0F : 0;
    cursor.Skip(2);  // data reference index
    const uint64_t baseOffset = cursor.Number(sizes.baseOffset);
    const uint16_t extentCount = cursor.U16();
    if (location == nullptr && baseOffset <= UINT64_MAX - LargestOf(sizes.offset)) {
        if (!boxes.TakeSteps(extentCount)) return false;
        cursor.Skip(size_t{extentCount} * (sizes.index + sizes.offset + sizes.length));
        return !cursor.Failed();
    }
    if (location != nullptr) location->construction = static_cast<Construction>(construction);
    for (uint32_t i = 0; i < extentCount && !cursor.Failed(); ++i) {
        if (!boxes.TakeStep()) return false;
        cursor.Skip(sizes.index);
        const uint64_t offset = cursor.Number(sizes.offset);
        const uint64_t length = cursor.Number(sizes.length);
        if (offset > UINT64_MAX - baseOffset) return false;
        if (location != nullptr) location->extents.push_back({baseOffset + offset, length});
    }
    return !cursor.Failed();
}

// The location of one item in the iloc box, or none when the box does not list it or is
// damaged.
std::optional<ItemLocation> LocateItem(IsoBoxReader& boxes, const IsoBox& iloc, uint32_t itemId) {
    const uint8_t* payload = boxes.WholePayload(iloc);
    if (payload == nullptr) return std::nullopt;
    ByteCursor cursor(payload, static_cast<size_t>(iloc.PayloadSize()));
    const uint8_t version = cursor.U8();
    cursor.Skip(3);  // flags
    const uint8_t offsetAndLength = cursor.U8();
    const uint8_t baseAndIndex = cursor.U8();
    const FieldSizes sizes{static_cast<uint8_t>(offsetAndLength >> 4),
                           static_cast<uint8_t>(offsetAndLength & 0x0F),
                           static_cast<uint8_t>(baseAndIndex >> 4),
                           static_cast<uint8_t>(version == 0 ? 0 : baseAndIndex & 0x0F)};
    for (uint8_t size : {sizes.offset, sizes.length, sizes.baseOffset, sizes.index}) {
        if (size != 0 && size != 4 && size != 8) return std::nullopt;
    }
    const uint32_t itemCount = version < 2 ? cursor.U16() : cursor.U32();
    for (uint32_t i = 0; i < itemCount && !cursor.Failed(); ++i) {
        if (!boxes.TakeStep()) return std::nullopt;
        const uint32_t id = version < 2 ? cursor.U16() : cursor.U32();
        const bool sought = id == itemId;
        ItemLocation location;
        if (!ReadLocation(boxes, cursor, version, sizes, sought ? &location : nullptr))
            return std::nullopt;
        if (sought) return location;
    }
    return std::nullopt;
}

// The item's bytes, its extents each checked against the file or the idat box. One extent (as
// phones write it) is handed out where the source holds it; only several are put together in
// joined.
std::optional<std::span<const uint8_t>> ReadItem(ByteSource& file, const ItemLocation& location,
                                                 const IsoBox* idat, std::vector<uint8_t>& joined) {
    uint64_t origin = 0;
    uint64_t limit = file.Size();
    if (location.construction == Construction::kIdatOffset) {
        if (idat == nullptr) return std::nullopt;
        origin = idat->payload;
        limit = idat->PayloadSize();
    } else if (location.construction != Construction::kFileOffset) {
        return std::nullopt;
    }
    std::span<const uint8_t> item;
    uint64_t total = 0;
    for (const Extent& extent : location.extents) {
        if (extent.offset > limit) return std::nullopt;
        const uint64_t length = extent.length == 0 ? limit - extent.offset : extent.length;
        if (length > limit - extent.offset || length > FileWindow::kMostBytes - total) {
            return std::nullopt;
        }
        if (length == 0) continue;
        const uint8_t* bytes = file.Bytes(origin + extent.offset, static_cast<size_t>(length));
        if (bytes == nullptr) return std::nullopt;
        if (total == 0) {
            item = {bytes, static_cast<size_t>(length)};
        } else {
            if (joined.empty()) joined.assign(item.begin(), item.end());
            joined.insert(joined.end(), bytes, bytes + length);
        }
        total += length;
    }
    if (!joined.empty()) return std::span<const uint8_t>(joined);
    return item;
}

}  // namespace

ExifSearch FindHeifExif(ByteSource& file, TiffBlocks& blocks) {
    IsoBoxReader boxes(file);
    IsoBox meta;
    if (!boxes.Find(0, file.Size(), FourCC("meta"), meta)) {
        return boxes.Damaged() ? ExifSearch::kDamaged : ExifSearch::kAbsent;
    }
    // The boxes of meta in one walk, the first of each type.
    std::optional<IsoBox> iinf, iloc, idat;
    const bool whole =
        boxes.ForEachChild(meta, IsoBoxReader::kFullBoxHeader, [&](const IsoBox& box) {
            for (auto [type, found] :
                 {std::pair{FourCC("iinf"), &iinf}, std::pair{FourCC("iloc"), &iloc},
                  std::pair{FourCC("idat"), &idat}}) {
                if (box.type == type && !*found) *found = box;
            }
            return !(iinf && iloc && idat);
        });
    if (!iinf || !iloc) return whole ? ExifSearch::kAbsent : ExifSearch::kDamaged;
    const std::optional<uint32_t> itemId = ExifItemId(boxes, *iinf);
    if (!itemId) return ExifSearch::kAbsent;
    const std::optional<ItemLocation> location = LocateItem(boxes, *iloc, *itemId);
    if (!location) return ExifSearch::kDamaged;
    std::vector<uint8_t> joined;
    const std::optional<std::span<const uint8_t>> item =
        ReadItem(file, *location, idat ? &*idat : nullptr, joined);
    if (!item || item->size() < 4) return ExifSearch::kDamaged;
    const uint64_t tiffStart = uint64_t{4} + BigEndian32(item->data());
    if (tiffStart > item->size()) return ExifSearch::kDamaged;
    AddExifPayload(blocks, item->data() + tiffStart, static_cast<size_t>(item->size() - tiffStart));
    return ExifSearch::kFound;
}

}  // namespace sorvane
