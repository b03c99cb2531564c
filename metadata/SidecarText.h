#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

// The text of a sidecar file beside a photo or video (a Takeout JSON, an XMP file). No sidecar
// of one photo comes near kMostBytes; a file that claims more is read no further.
struct SidecarText {
    static constexpr size_t kMostBytes = 1024 * 1024;

    std::string bytes;
    bool whole = false;  // the bytes are all the file holds

    // The first bytes of an open file of this size, at most kMostBytes of them; the
    // descriptor's position does not move. Nothing when they cannot be read.
    static std::optional<SidecarText> Read(int descriptor, uint64_t size);
};

}  // namespace sorvane
