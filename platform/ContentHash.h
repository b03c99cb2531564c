#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

// A file's bytes told apart cheaply, as CompareFileContent opens them (a link to a file is
// followed; anything but a regular file cannot be read): files of other sizes or other hashes
// hold other bytes, so only files alike in both need comparing byte for byte. Nothing when the
// file cannot be read.
std::optional<uint64_t> ContentSize(const std::string& path);
// The XXH3 hash of all its bytes.
std::optional<uint64_t> ContentHash(const std::string& path);

}  // namespace sorvane
