#include "platform/SourceReadAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sorvane {

SourceReadAhead SourceReadAhead::Read(const SourceFile& source, size_t maxBytes) {
    SourceReadAhead read(source);
    read.opened_ = source.Open();
    if (!read.opened_) return read;
    // One byte past the size the status tells, so that the end is met in the same reads where the
    // file fits: a size that is out of date (a share's cached attributes) never cuts a copy short.
    const size_t expected = static_cast<size_t>(std::max<off_t>(read.opened_.status.st_size, 0));
    read.bytes_.resize(std::min(expected + 1, maxBytes));
    size_t done = 0;
    while (done < read.bytes_.size()) {
        const ssize_t got =
            ::read(read.opened_.fd.Get(), read.bytes_.data() + done, read.bytes_.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            read.readError_ = errno;
            read.bytes_.clear();
            return read;
        }
        if (got == 0) {
            read.whole_ = true;
            break;
        }
        done += static_cast<size_t>(got);
    }
    read.bytes_.resize(done);
    return read;
}

ContentCopyResult SourceReadAhead::CopyTo(int target) const {
    ContentCopyResult written = WriteContent(target, bytes_);
    if (!written.Succeeded() || whole_) return written;
    return CopyContent(opened_.fd.Get(), target);
}

}  // namespace sorvane
