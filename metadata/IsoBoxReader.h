#pragma once

#include <cstddef>
#include <cstdint>

#include "metadata/ByteSource.h"
#include "metadata/WalkBudget.h"

namespace sorvane {

// One box of an ISO base media file (MP4, QuickTime, HEIF, CR3): its type and where its
// payload lies.
struct IsoBox {
    uint32_t type = 0;     // four characters, see FourCC
    uint64_t payload = 0;  // first byte after the header
    uint64_t end = 0;      // first byte after the box

    uint64_t PayloadSize() const { return end - payload; }
};

// Walks the boxes of an ISO base media file one level at a time. Only headers are read: the
// content between them (media data) is skipped. A box's size is never trusted: it must hold
// its header and end inside the box around it; size 0 reaches to that end, size 1 is followed
// by a 64-bit size. A box that breaks these rules, or lies past the file's read limit, makes
// the walk over its level fail, and so does every box past the walk budget of the reader,
// which serves one file.
class IsoBoxReader {
public:
    explicit IsoBoxReader(ByteSource& file) : file_(file) {}

    // Calls visit(box) for each box in [begin, end) in order while visit returns true. False
    // when a damaged box ended the walk. Fewer than eight bytes left over (the zero word that
    // ends some QuickTime user data) end it quietly.
    template <typename Visit>
    bool ForEach(uint64_t begin, uint64_t end, Visit visit) {
        IsoBox box;
        for (uint64_t at = begin; end > at && end - at >= kSmallHeader; at = box.end) {
            if (!budget_.Take() || !ReadHeader(at, end, box)) {
                damaged_ = true;
                return false;
            }
            if (!visit(box)) return true;
        }
        return true;
    }
    // The children of a box after its own header fields. A parent of up to kWholeReadBytes is
    // read whole first: one read instead of one for each child's header, and the walk over its
    // children reads their headers from that memory without asking the file (a HEIF file's item
    // list holds a box for each of dozens of items).
    template <typename Visit>
    bool ForEachChild(const IsoBox& parent, uint64_t headerBytes, Visit visit) {
        if (headerBytes > parent.PayloadSize()) return false;
        const Held outer = held_;
        if (parent.PayloadSize() <= kWholeReadBytes) {
            const uint8_t* whole =
                file_.Bytes(parent.payload, static_cast<size_t>(parent.PayloadSize()));
            if (whole != nullptr) held_ = {whole, parent.payload, parent.end};
        }
        const bool walked = ForEach(parent.payload + headerBytes, parent.end, visit);
        held_ = outer;
        return walked;
    }

    // The first box of the type in [begin, end). Damaged() tells a damaged level from one
    // without such a box.
    bool Find(uint64_t begin, uint64_t end, uint32_t type, IsoBox& found);
    bool FindChild(const IsoBox& parent, uint64_t headerBytes, uint32_t type, IsoBox& found);
    bool Damaged() const { return damaged_; }

    // One step of a walk over the entries inside a box (the items of iloc, the keys of a movie's
    // metadata), taken from the same budget as the boxes: false once it is spent.
    bool TakeStep() { return budget_.Take(); }
    bool TakeSteps(size_t steps) { return budget_.Take(steps); }

    // The first count bytes of a box's payload, or nullptr when it is shorter or unreadable.
    const uint8_t* Payload(const IsoBox& box, size_t count);
    // The whole payload of a small box, in memory; nullptr when it is empty or too large to be
    // metadata.
    const uint8_t* WholePayload(const IsoBox& box);

    // The version and flags that begin the payload of a full box.
    static constexpr uint64_t kFullBoxHeader = 4;

private:
    static constexpr uint64_t kWholeReadBytes = 256 * 1024;
    static constexpr uint64_t kSmallHeader = 8;
    static constexpr uint64_t kLargeHeader = 16;

    // The bytes of a parent read whole, which stay valid as long as the file.
    struct Held {
        const uint8_t* bytes = nullptr;
        uint64_t begin = 0, end = 0;
    };

    bool ReadHeader(uint64_t at, uint64_t end, IsoBox& box);
    // The count bytes at offset, from the parent held where they lie in it.
    const uint8_t* Bytes(uint64_t offset, size_t count) {
        if (offset >= held_.begin && offset <= held_.end && count <= held_.end - offset &&
            held_.bytes != nullptr && count != 0) {
            return held_.bytes + (offset - held_.begin);
        }
        return file_.Bytes(offset, count);
    }

    ByteSource& file_;
    Held held_;
    bool damaged_ = false;
    WalkBudget budget_;
};

}  // namespace sorvane
