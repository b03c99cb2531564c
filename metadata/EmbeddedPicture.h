#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/ContainerKind.h"

namespace sorvane {

// What a picture of a file is for: a thumbnail in a list wants the smallest picture the file
// carries; a preview beside the list wants the largest one of a RAW file, and the photo itself
// of every other kind.
enum class PictureUse { kThumbnail, kPreview };

// A picture a photo file carries of itself, found without decoding the photo: a JPEG's EXIF
// thumbnail, a RAW file's preview or thumbnail JPEG. A HEIF file's thumbnail is an image item
// of its own, which its decoder finds.
struct EmbeddedPicture {
    // The kind the file's content showed; kUnknown for a file that could not be read.
    ContainerKind container = ContainerKind::kUnknown;
    // How the photo, and so every picture of it, is turned to stand upright: an EXIF
    // orientation, 1 (as it is) to 8. A HEIF file that turns its images itself gets 1.
    int orientation = 1;
    // A whole JPEG stream, or empty when the file carries none of the use's kind.
    std::vector<uint8_t> jpeg;
};

// The largest embedded JPEG read; a RAW camera's full-size preview stays well below it.
inline constexpr size_t kMostEmbeddedJpegBytes = 16 * 1024 * 1024;

// Reads the picture that a file at path carries for use. Never follows nor blocks on anything
// but a regular file; a file that cannot be read gives an empty picture of kind kUnknown.
EmbeddedPicture ReadEmbeddedPicture(const std::string& path, PictureUse use);
// The same for a file the caller opened and keeps; name decides only whether it is a JPG.
EmbeddedPicture ReadEmbeddedPicture(int descriptor, std::string_view name, PictureUse use);

}  // namespace sorvane
