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

std::optional<uint64_t> ContentFingerprint::Hash() { return Find(hash_, ContentHash); }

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
