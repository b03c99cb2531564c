#include "metadata/FileWindow.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sorvane {
namespace {

// Near the end, where phones put a video's index and writers put a TIFF's directories, a piece
// reaches to the end: the trailing metadata comes in one read.
constexpr size_t kLaterPieceBytes = 4 * 1024;
constexpr uint64_t kTailBytes = 256 * 1024;

// Reads until count bytes arrived or the file ended; the number read, or -1 on an error.
ssize_t ReadFully(int descriptor, uint8_t* buffer, size_t count, uint64_t offset) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got =
            pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

const uint8_t* FileWindow::Bytes(uint64_t offset, size_t count) {
    if (count == 0 || offset > size_ || count > size_ - offset) return nullptr;
    if (const uint8_t* loaded = Loaded(offset, count)) return loaded;
    const Piece* piece = ReadPiece(offset, count);
    return piece == nullptr ? nullptr : piece->bytes;
}

// The piece used last is looked at first: a walk reads on from where it was, and a crafted file
// that makes it read many small pieces does not make every read search them all.
const uint8_t* FileWindow::Loaded(uint64_t offset, size_t count) {
    auto holds = [offset, count](const Piece& piece) {
        return offset >= piece.offset && offset - piece.offset <= piece.length &&
               count <= piece.length - (offset - piece.offset);
    };
    if (lastUsed_ < pieces_.size() && holds(pieces_[lastUsed_]))
        return pieces_[lastUsed_].bytes + (offset - pieces_[lastUsed_].offset);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (!holds(pieces_[i])) continue;
        lastUsed_ = i;
        return pieces_[i].bytes + (offset - pieces_[i].offset);
    }
    return nullptr;
}

// Reads ahead of the request, as far as the file and the read limit allow.
const FileWindow::Piece* FileWindow::ReadPiece(uint64_t offset, size_t count) {
    const size_t budget = kMostBytes - static_cast<size_t>(bytesRead_);
    if (count > budget) return nullptr;
    size_t wanted = std::max(count, pieces_.empty() ? kFirstPieceBytes : kLaterPieceBytes);
    if (size_ - offset <= kTailBytes)
        wanted = std::max(wanted, static_cast<size_t>(size_ - offset));
    const size_t length = static_cast<size_t>(std::min<uint64_t>({wanted, budget, size_ - offset}));
    std::unique_ptr<uint8_t[]> owned;
    uint8_t* bytes = firstBytes_;
    if (!pieces_.empty() || length > sizeof firstBytes_) {
        owned = std::make_unique_for_overwrite<uint8_t[]>(length);
        bytes = owned.get();
    }
    const ssize_t got = ReadFully(descriptor_, bytes, length, offset);
    if (got < 0) return nullptr;
    bytesRead_ += static_cast<uint64_t>(got);
    // A file that shrank since its size was taken gives fewer bytes than asked for.
    if (static_cast<size_t>(got) < count) return nullptr;
    pieces_.push_back({offset, static_cast<size_t>(got), bytes, std::move(owned)});
    lastUsed_ = pieces_.size() - 1;
    return &pieces_.back();
}

}  // namespace sorvane
