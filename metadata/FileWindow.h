#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "metadata/ByteSource.h"

namespace sorvane {

// The head of one open file, read on demand: each request outside what is loaded reads a new
// piece at that position, so a reader can seek over media data it never needs. Whatever the
// file claims, at most kMostBytes are read from it in all; a request past that, or past the
// end of the file, gets nothing. The descriptor stays the caller's; reads do not move its
// position.
class FileWindow : public ByteSource {
public:
    static constexpr size_t kMostBytes = 1024 * 1024;
    // The first piece holds the whole head of most files; later pieces are smaller, as they
    // usually fetch one box or one directory far into the file.
    static constexpr size_t kFirstPieceBytes = 16 * 1024;

    FileWindow(int descriptor, uint64_t fileSize) : descriptor_(descriptor), size_(fileSize) {}
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    uint64_t Size() const override { return size_; }
    const uint8_t* Bytes(uint64_t offset, size_t count) override;
    const uint8_t* LastingBytes(uint64_t, size_t) override { return nullptr; }

    uint64_t BytesRead() const { return bytesRead_; }

private:
    struct Piece {
        uint64_t offset;
        size_t length;
        const uint8_t* bytes;
        std::unique_ptr<uint8_t[]> owned;  // empty for the piece in firstBytes_
    };

    const uint8_t* Loaded(uint64_t offset, size_t count);
    const Piece* ReadPiece(uint64_t offset, size_t count);

    int descriptor_;
    uint64_t size_;
    uint64_t bytesRead_ = 0;
    std::vector<Piece> pieces_;
    size_t lastUsed_ = 0;
    // A first piece of up to kFirstPieceBytes is read here, so that reading the head of a file
    // allocates no buffer.
    uint8_t firstBytes_[kFirstPieceBytes];
};

}  // namespace sorvane
