/*
 * Finds a file's size and its hash lazily through one shared helper, reading each at most once.
 * Copies made by WithFallback and WithSize carry over whatever is already known.
 */
#include "engine/ContentFingerprint.h"

#include <utility>

namespace sorvane {

ContentFingerprint ContentFingerprint::WithFallback(FileToRead fallback) const {
    ContentFingerprint print = *this;
    print.fallback_ = std::move(fallback);
    return print;
}

ContentFingerprint ContentFingerprint::WithSize(int64_t size) const {
    ContentFingerprint print = *this;
    // A negative size leaves the size not yet asked, so Size reads it from the file.
    if (size >= 0) print.size_ = {true, static_cast<uint64_t>(size)};
    return print;
}

std::optional<uint64_t> ContentFingerprint::Size() {
    return Find(size_, [](const FileToRead& file) { return file.Size(); });
}

std::optional<uint64_t> ContentFingerprint::Hash(HashCache* cache) {
    return Find(hash_, [cache](const FileToRead& file) { return file.Hash(cache); });
}

template <typename Read>
std::optional<uint64_t> ContentFingerprint::Find(Known& known, Read read) {
    if (!known.asked) {
        // The flag is set before the read, so a failed read is remembered as nothing and is not
        // tried again.
        known.asked = true;
        known.value = read(file_);
        // The fallback is read only when the file itself gives nothing, and only on the first ask.
        if (!known.value && fallback_) known.value = read(*fallback_);
    }
    return known.value;
}

}  // namespace sorvane
