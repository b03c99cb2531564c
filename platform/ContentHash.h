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

// The hash of everything an open file holds, read from its start; nothing on a read error.
std::optional<ContentHash> HashFileContent(int fd);

// The size and the hash of a file as CompareFileContent opens it (a link to a file is followed;
// anything but a regular file cannot be read); nothing when it cannot be read.
std::optional<uint64_t> ContentSize(const std::string& path);
std::optional<ContentHash> HashOfFile(const std::string& path);

}  // namespace sorvane
