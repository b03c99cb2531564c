#pragma once

#include <cstdint>
#include <optional>

#include "metadata/ByteSource.h"

namespace sorvane {

// Where the preview JPEG of a Fujifilm RAF file starts: its header gives the offset, and the
// JPEG's EXIF block carries the photo's values. None when the offset lies outside the file.
std::optional<uint64_t> FindRafJpeg(ByteSource& file);

}  // namespace sorvane
