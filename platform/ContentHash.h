#pragma once

#include <cstdint>
#include <optional>

#include "platform/OpenedFile.h"

namespace sorvane {

// The XXH3 hash of all the bytes of an open regular file, read from its start (the descriptor's
// position is neither used nor moved): files of other hashes hold other bytes, so only files
// alike need comparing byte for byte. Nothing when it is not open or cannot be read.
std::optional<uint64_t> ContentHash(const OpenedFile& file);

}  // namespace sorvane
