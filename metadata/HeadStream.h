#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace sorvane {

// A forward reader over the head of a file for the JPEG section walk, which asks for one byte
// at a time between sections and for a whole section at once. Over a descriptor it reads into
// the caller's buffer with pread, from a position of its own (the descriptor's file position
// does not move): a first read sized for the head of most photos, and where a section runs past
// what is loaded, one read for the rest of it and the few small sections that usually follow,
// so that a photo's head takes one or two reads. Over a stdio stream it reads exactly the
// bytes asked for, from where the stream stands, and leaves the stream after the last of them.
// A caller's buffer must outlive the reader.
class HeadStream {
public:
    HeadStream(int descriptor, uint64_t offset, std::span<uint8_t> buffer);
    explicit HeadStream(std::FILE* file);
    HeadStream(const HeadStream&) = delete;
    HeadStream& operator=(const HeadStream&) = delete;

    // The next byte, or EOF where the file ends or cannot be read.
    int Byte() { return next_ < end_ ? *next_++ : Refill(); }
    // Copies the next count bytes into the given place; false when the file ends or fails first.
    bool Read(uint8_t* into, size_t count);
    uint64_t BytesRead() const { return bytesRead_; }

private:
    int Refill();
    // Loads up to count bytes (at most the buffer) after the position; false when none came.
    bool Load(size_t count);
    // Reads up to count bytes at the position, less only at the end of the file or on an error.
    size_t Fetch(uint8_t* into, size_t count);

    int descriptor_ = -1;
    std::FILE* file_ = nullptr;
    uint64_t position_ = 0;  // of the byte after those loaded, for a descriptor
    std::span<uint8_t> buffer_;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
    size_t firstRun_;   // bytes a refill for one byte loads
    size_t afterRun_;   // bytes loaded beyond a section that ran past the buffer
    uint64_t bytesRead_ = 0;
    uint8_t oneByte_ = 0;  // the whole buffer of a stdio stream, which buffers by itself
};

}  // namespace sorvane
