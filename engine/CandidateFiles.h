#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/ContentHash.h"

namespace sorvane {

// Files that may hold a source's bytes, each read at most once however many sources of its size
// come: kept by size until read, then by the hash of their bytes. Thousands of files of one
// size (a camera's uncompressed RAW files, a second run into the library that holds them, a
// folder of numbered copies) would otherwise each be opened again for every later source of
// that size, which costs the square of their number.
class CandidateFiles {
public:
    // A file of this size, named by the caller's id, which grows with each file added. Its hash
    // when it is known already.
    void Add(uint32_t id, int64_t size, std::optional<ContentHash> hash = std::nullopt);
    bool HasSize(int64_t size) const { return sizes_.contains(size); }

    // The hash of one file, or nothing when it cannot be read.
    using ReadHash = std::function<std::optional<ContentHash>(uint32_t id)>;
    // Reads the files of this size not read yet. One that cannot be read is set aside for good:
    // it holds no bytes a source could meet, and is not tried again for every later source.
    void ReadUnread(int64_t size, const ReadHash& read);
    bool HasRead(int64_t size) const { return readSizes_.contains(size); }
    // The files read with this size and hash, earliest added first.
    std::vector<uint32_t> WithHash(int64_t size, const ContentHash& hash) const;

private:
    struct Read {
        uint32_t id;
        int64_t size;
    };
    struct ContentHashOfHash {
        size_t operator()(const ContentHash& hash) const { return hash.high ^ hash.low; }
    };

    std::unordered_set<int64_t> sizes_;
    std::unordered_set<int64_t> readSizes_;
    std::unordered_multimap<int64_t, uint32_t> unread_;
    std::unordered_multimap<ContentHash, Read, ContentHashOfHash> read_;
};

}  // namespace sorvane
