#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sorvane {

// Texts kept back to back in large blocks that never move, each found again by a handle of
// 8 bytes: a million short texts cost their bytes and their handles, not a string object and a
// heap block each. Texts are only added; a view stays valid as long as the blocks.
class TextBlocks {
public:
    using Handle = uint64_t;  // the text's position (48 bits) and its length (16 bits)
    static constexpr size_t kMaxLength = 0xFFFF;

    // Throws std::length_error for a text longer than kMaxLength, which no path or name is.
    Handle Add(std::string_view text);
    std::string_view View(Handle handle) const;

    void Clear();

private:
    static constexpr size_t kBlockBytes = size_t{1} << 20;

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t usedInLast_ = kBlockBytes;  // bytes used in the last block; full when there is none
};

}  // namespace sorvane
