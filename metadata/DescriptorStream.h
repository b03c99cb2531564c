#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace sorvane {

// A read-only stream ("rb") over a descriptor the caller keeps open, for the JPEG section
// walk. It reads with pread from a position of its own, so it neither moves the descriptor's
// file position nor closes it, and it costs no system call beyond the reads themselves (no
// duplicate descriptor, no seek). Reads go through the caller's buffer, which must outlive the
// stream: a reader that opens one stream per file keeps one buffer for all of them.
class DescriptorStream {
public:
    DescriptorStream(int descriptor, std::span<char> buffer);
    ~DescriptorStream();
    DescriptorStream(const DescriptorStream&) = delete;
    DescriptorStream& operator=(const DescriptorStream&) = delete;

    // nullptr when the stream could not be made.
    std::FILE* Stream() const { return stream_; }
    uint64_t BytesRead() const { return bytesRead_; }

private:
    static ssize_t Read(void* cookie, char* buffer, size_t size);
    static int Seek(void* cookie, off64_t* offset, int whence);

    int descriptor_;
    int64_t position_ = 0;
    uint64_t bytesRead_ = 0;
    std::FILE* stream_ = nullptr;
};

}  // namespace sorvane
