#include "engine/ContentFingerprint.h"

#include <utility>

#include "platform/ContentHash.h"

namespace sorvane {

ContentFingerprint ContentFingerprint::WithFallback(std::string fallback) const {
    ContentFingerprint print = *this;
    print.fallback_ = std::move(fallback);
    return print;
}

std::optional<uint64_t> ContentFingerprint::Size() { return Find(size_, ContentSize); }

namespace {

// Half of the file's 128-bit hash: enough to pick the few candidates a byte comparison decides.
std::optional<uint64_t> HashBits(const std::string& path) {
    const std::optional<ContentHash> hash = HashOfFile(path);
    if (!hash) return std::nullopt;
    return hash->low;
}

}  // namespace

std::optional<uint64_t> ContentFingerprint::Hash() { return Find(hash_, HashBits); }

template <typename Read>
std::optional<uint64_t> ContentFingerprint::Find(Known& known, Read read) {
    if (!known.asked) {
        known.asked = true;
        known.value = read(path_);
        if (!known.value && !fallback_.empty()) known.value = read(fallback_);
    }
    return known.value;
}

}  // namespace sorvane
