/*
 * Collects the EXIF TIFF blocks of a CR3 file. It finds the top-level moov box, scans moov's
 * children for the uuid box whose first 16 payload bytes match Canon's identifier, then walks that
 * box's children and adds each CMT1 or CMT2 payload as a TIFF block. Blocks are added in the order
 * the children appear. The box reader's damage flag and the completeness of the child walk decide
 * between kDamaged and kAbsent.
 */
#include "metadata/Cr3Exif.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "metadata/FileWindow.h"
#include "metadata/IsoBoxReader.h"

namespace sorvane {
namespace {

// 85c0b687-820f-11e0-8111-f4ce462b6a48: Canon's metadata box inside moov.
constexpr uint8_t kCanonUuid[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                                    0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
constexpr uint64_t kUuidSize = sizeof kCanonUuid;

bool IsCanonBox(IsoBoxReader& boxes, const IsoBox& box) {
    if (box.type != FourCC("uuid")) return false;
    const uint8_t* uuid = boxes.Payload(box, kUuidSize);
    return uuid != nullptr && std::memcmp(uuid, kCanonUuid, kUuidSize) == 0;
}

}  // namespace

ExifSearch FindCr3Exif(ByteSource& file, TiffBlocks& blocks) {
    IsoBoxReader boxes(file);
    IsoBox moov, canon;
    bool found = false;
    if (boxes.Find(0, file.Size(), FourCC("moov"), moov)) {
        boxes.ForEachChild(moov, 0, [&](const IsoBox& box) {
            found = IsCanonBox(boxes, box);
            if (found) canon = box;
            return !found;
        });
    }
    // A missing Canon box is kDamaged only when the box reader flagged a broken structure on the
    // way; otherwise the file is sound but carries no EXIF data.
    if (!found) return boxes.Damaged() ? ExifSearch::kDamaged : ExifSearch::kAbsent;
    // Children start after the 16-byte uuid, hence the kUuidSize offset.
    const bool whole = boxes.ForEachChild(canon, kUuidSize, [&](const IsoBox& box) {
        if (box.type != FourCC("CMT1") && box.type != FourCC("CMT2")) return true;
        const uint64_t size = box.PayloadSize();
        const uint8_t* tiff = boxes.WholePayload(box);
        // A payload that cannot be held whole is skipped, and the walk goes on to the next child.
        if (tiff != nullptr) AddExifPayload(blocks, tiff, static_cast<size_t>(size));
        return true;
    });
    // The callback never asks to stop, so a false result counts as damage.
    if (!whole) return ExifSearch::kDamaged;
    return blocks.empty() ? ExifSearch::kAbsent : ExifSearch::kFound;
}

}  // namespace sorvane
