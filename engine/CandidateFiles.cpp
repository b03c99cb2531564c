/*
 * Indexes files by size until they are read, and then by content hash, so that each file is hashed
 * at most once. Add and ReadUnread fill the hash index and the set of read sizes, which WithHash
 * and HasRead then query.
 */
#include "engine/CandidateFiles.h"

#include <algorithm>

namespace sorvane {

void CandidateFiles::Add(uint32_t id, int64_t size, std::optional<ContentHash> hash) {
    sizes_.insert(size);
    if (hash) {
        read_.emplace(*hash, Read{id, size});
        readSizes_.insert(size);
    } else {
        unread_.emplace(size, id);
    }
}

void CandidateFiles::ReadUnread(int64_t size, const ReadHash& read) {
    auto [unread, end] = unread_.equal_range(size);
    if (unread == end) return;
    for (auto file = unread; file != end; ++file)
        if (const std::optional<ContentHash> hash = read(file->second)) {
            read_.emplace(*hash, Read{file->second, size});
            readSizes_.insert(size);
        }
    // Files that could not be read are erased along with the rest, so they are never retried.
    // HasRead stays false for a size whose files all failed.
    unread_.erase(unread, end);
}

std::vector<uint32_t> CandidateFiles::WithHash(int64_t size, const ContentHash& hash) const {
    std::vector<uint32_t> ids;
    auto [from, to] = read_.equal_range(hash);
    for (auto file = from; file != to; ++file)
        if (file->second.size == size) ids.push_back(file->second.id);
    // The multimap's order is unspecified, and sorting by id restores the order in which the files
    // were added.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace sorvane
