#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// The XXH3-128 hash of a file's bytes. It only finds candidates for a match: files of other
// sizes or other hashes hold other bytes, and a full byte comparison decides whether files
// alike in both hold the same bytes.
struct ContentHash {
    uint64_t high = 0;
    uint64_t low = 0;

    bool operator==(const ContentHash&) const = default;
    // The 16 bytes, high half first, as stored.
    std::string Bytes() const;
    static std::optional<ContentHash> FromBytes(std::string_view bytes);
};

// The hash of everything an open file holds, read from its start (the descriptor's position is
// neither used nor moved); nothing on a read error. The file is the one opened: a name given to
// another file meanwhile does not change it.
std::optional<ContentHash> HashFileContent(int fd);

}  // namespace sorvane
