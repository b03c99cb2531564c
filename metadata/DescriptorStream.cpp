/*
 * Wraps a caller's descriptor in a stdio FILE through fopencookie. Read and Seek receive this
 * object as their cookie and serve reads with pread at position_, counting bytes in bytesRead_. No
 * close callback is set, so fclose in the destructor frees only the FILE.
 */
#include "metadata/DescriptorStream.h"

#include <unistd.h>

#include <cerrno>

namespace sorvane {

DescriptorStream::DescriptorStream(int descriptor, std::span<char> buffer)
    : descriptor_(descriptor) {
    cookie_io_functions_t functions{};
    functions.read = &DescriptorStream::Read;
    functions.seek = &DescriptorStream::Seek;
    stream_ = fopencookie(this, "rb", functions);
    if (stream_ == nullptr) return;
    // The caller's buffer must be installed before the first read.
    std::setvbuf(stream_, buffer.data(), _IOFBF, buffer.size());
}

DescriptorStream::~DescriptorStream() {
    if (stream_ != nullptr) std::fclose(stream_);
}

ssize_t DescriptorStream::Read(void* cookie, char* buffer, size_t size) {
    auto* self = static_cast<DescriptorStream*>(cookie);
    ssize_t got;
    do {
        got = pread(self->descriptor_, buffer, size, self->position_);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        self->position_ += got;
        self->bytesRead_ += static_cast<uint64_t>(got);
    }
    return got;
}

int DescriptorStream::Seek(void* cookie, off64_t* offset, int whence) {
    auto* self = static_cast<DescriptorStream*>(cookie);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = self->position_;
    } else if (whence != SEEK_SET) {
        return -1;  // the end is never needed
    }
    // A result below zero is refused: at position 10, SEEK_CUR with -11 fails.
    if (*offset < -base) return -1;
    self->position_ = base + *offset;
    *offset = self->position_;
    return 0;
}

}  // namespace sorvane
