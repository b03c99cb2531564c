#include "metadata/HeadStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sorvane {
namespace {

// The marker sections in front of a photo's EXIF block (and all of them, where a photo has no
// thumbnail) fit in the first read; an EXIF block with a thumbnail runs past it, and the tables
// and frame that follow it fit in the few KiB read beyond.
constexpr size_t kFirstRunBytes = 16 * 1024;
constexpr size_t kAfterRunBytes = 4 * 1024;

}  // namespace

HeadStream::HeadStream(int descriptor, uint64_t offset, std::span<uint8_t> buffer)
    : descriptor_(descriptor),
      position_(offset),
      buffer_(buffer),
      firstRun_(std::min(kFirstRunBytes, buffer.size())),
      afterRun_(kAfterRunBytes) {}

HeadStream::HeadStream(std::FILE* file)
    : file_(file), buffer_(&oneByte_, 1), firstRun_(1), afterRun_(0) {}

int HeadStream::Refill() { return Load(firstRun_) ? *next_++ : EOF; }

bool HeadStream::Read(uint8_t* into, size_t count) {
    const size_t loaded = std::min(count, static_cast<size_t>(end_ - next_));
    if (loaded != 0) std::memcpy(into, next_, loaded);
    next_ += loaded;
    into += loaded;
    count -= loaded;
    if (count == 0) return true;
    if (count + afterRun_ > buffer_.size()) return Fetch(into, count) == count;
    if (!Load(count + afterRun_) || static_cast<size_t>(end_ - next_) < count) return false;
    std::memcpy(into, next_, count);
    next_ += count;
    return true;
}

bool HeadStream::Load(size_t count) {
    const size_t got = Fetch(buffer_.data(), std::min(count, buffer_.size()));
    next_ = buffer_.data();
    end_ = next_ + got;
    return got != 0;
}

size_t HeadStream::Fetch(uint8_t* into, size_t count) {
    size_t done = 0;
    if (file_ != nullptr && count == 1) {
        const int byte = getc_unlocked(file_);  // the stream is read by one thread at a time
        if (byte != EOF) {
            *into = static_cast<uint8_t>(byte);
            done = 1;
        }
    } else if (file_ != nullptr) {
        done = fread_unlocked(into, 1, count, file_);
    } else {
        while (done < count) {
            const ssize_t got = pread(descriptor_, into + done, count - done,
                                      static_cast<off_t>(position_ + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        position_ += done;
    }
    bytesRead_ += done;
    return done;
}

}  // namespace sorvane
