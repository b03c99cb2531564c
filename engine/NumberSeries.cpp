/*
 * Numbers the holders passed to it in order and finds which of them hold the same bytes as a
 * source. Holders are grouped by file index and size only when a question first comes. A group's
 * holders are hashed only when a source of that file and size asks, and the hashes are kept for
 * later questions.
 */
#include "engine/NumberSeries.h"

#include <algorithm>

namespace sorvane {

// Each holder takes the number firstOpen_ holds, which then moves on by one.
void NumberSeries::PassHeld(size_t file, ContentFingerprint holder) {
    ungrouped_.push_back({firstOpen_++, file, std::move(holder)});
}

std::vector<int> NumberSeries::NumbersHoldingAlike(size_t file, ContentFingerprint& source,
                                                   HashCache* cache) {
    std::vector<int> numbers;
    // With nothing held, the source is not read at all.
    if (ungrouped_.empty() && groups_.empty()) return numbers;
    GroupBySize();
    const std::optional<uint64_t> size = source.Size();
    if (!size) return numbers;
    auto group = groups_.find({file, *size});
    if (group == groups_.end()) return numbers;
    const std::optional<uint64_t> hash = source.Hash(cache);
    if (!hash) return numbers;
    SizeGroup& alike = group->second;
    // Hashing is deferred to the first question for this group; holders whose hash cannot be read
    // are dropped, and each holder is hashed once.
    for (Holder& holder : alike.unhashed)
        if (std::optional<uint64_t> held = holder.content.Hash(cache))
            alike.numbersByHash.emplace(*held, holder.number);
    alike.unhashed.clear();
    auto [first, last] = alike.numbersByHash.equal_range(*hash);
    for (auto it = first; it != last; ++it) numbers.push_back(it->second);
    // In ascending order, whatever order the holders were hashed in.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A holder that cannot be read holds no bytes a file could meet.
void NumberSeries::GroupBySize() {
    // Each holder's size is read once, here; the moved-from holders are then cleared.
    for (Holder& holder : ungrouped_)
        if (std::optional<uint64_t> size = holder.content.Size())
            groups_[{holder.file, *size}].unhashed.push_back(std::move(holder));
    ungrouped_.clear();
}

}  // namespace sorvane
