/*
 * Appends each text into the last block of 1 MiB, starting a new block when it does not fit. Its
 * offset across all blocks and its length are packed into the handle.
 */
#include "engine/TextBlocks.h"

#include <cstring>
#include <stdexcept>

namespace sorvane {
namespace {

constexpr int kLengthBits = 16;

}  // namespace

TextBlocks::Handle TextBlocks::Add(std::string_view text) {
    if (text.size() > kMaxLength) throw std::length_error("text too long for TextBlocks");
    // Handle 0 has length 0, so View returns an empty view without touching blocks_.
    if (text.empty()) return 0;
    if (kBlockBytes - usedInLast_ < text.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes));
        usedInLast_ = 0;
    }
    // For 5 bytes into the third block: 2 × 1048576 + 5 = 2097157. View splits this back with
    // division and remainder.
    const uint64_t position = (blocks_.size() - 1) * kBlockBytes + usedInLast_;
    std::memcpy(blocks_.back().get() + usedInLast_, text.data(), text.size());
    usedInLast_ += text.size();
    return position << kLengthBits | text.size();
}

std::string_view TextBlocks::View(Handle handle) const {
    const size_t length = handle & kMaxLength;
    const uint64_t position = handle >> kLengthBits;
    if (length == 0) return {};
    return {blocks_[position / kBlockBytes].get() + position % kBlockBytes, length};
}

void TextBlocks::Clear() {
    blocks_.clear();
    // With no block left, the last one counts as full, so the next Add starts a fresh one.
    usedInLast_ = kBlockBytes;
}

}  // namespace sorvane
