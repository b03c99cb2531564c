#include "platform/SourceReadAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/DescriptorWrite.h"
#include "platform/FileAttributes.h"

namespace sorvane {

SourceReadAhead SourceReadAhead::Open(const SourceFile& source) {
    SourceReadAhead opened(source);
    const auto start = std::chrono::steady_clock::now();
    opened.opened_ = source.Open();
    opened.openTook_ = std::chrono::steady_clock::now() - start;
    return opened;
}

void SourceReadAhead::Read(size_t maxBytes) {
    if (!opened_ || bytes_) return;
    // One byte past the size the status tells, so that the end is met in the same reads where the
    // file fits: a size that is out of date (a share's cached attributes) never cuts a copy short.
    const size_t expected = static_cast<size_t>(std::max<off_t>(opened_.status.st_size, 0));
    const size_t capacity = std::min(expected + 1, maxBytes);
    bytes_ = std::make_unique_for_overwrite<char[]>(capacity);
    while (size_ < capacity) {
        const ssize_t got = ::read(opened_.fd.Get(), bytes_.get() + size_, capacity - size_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            readError_ = errno;
            return;
        }
        if (got == 0) {
            whole_ = true;
            return;
        }
        size_ += static_cast<size_t>(got);
    }
}

bool SourceReadAhead::CopyIntoNameless(int folderFd, size_t maxBytes) {
    if (!opened_ || bytes_ || copiedAhead_) {
        errno = EALREADY;
        return false;
    }
    if (static_cast<uint64_t>(std::max<off_t>(opened_.status.st_size, 0)) > maxBytes) {
        errno = EFBIG;
        return false;
    }
    std::optional<PendingFile> copy = PendingFile::CreateNameless(folderFd);
    if (!copy) return false;
    copiedAhead_ = true;
    // Whatever fails here fails again in the file's turn, and is told then.
    if (!CopyContent(opened_.fd.Get(), copy->Fd()).Succeeded()) return false;
    // So that its turn only checks the source unchanged and names it; given in its turn where
    // this fails.
    namelessCopyHasAttributes_ =
        CarryAttributes(copy->Fd(), opened_.status, Ownership::Copier) == 0;
    namelessCopy_ = std::make_unique<PendingFile>(std::move(*copy));
    return true;
}

ContentCopyResult SourceReadAhead::CopyTo(int target) const {
    copiedInTurn_ = true;
    if (copiedAhead_ && lseek(opened_.fd.Get(), 0, SEEK_SET) != 0)
        return {ContentCopyResult::FailedSide::Source, errno};
    if (!WriteAll(target, {bytes_.get(), size_}))
        return {ContentCopyResult::FailedSide::Target, errno};
    if (whole_) return {};
    return CopyContent(opened_.fd.Get(), target);
}

}  // namespace sorvane
