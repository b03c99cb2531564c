#pragma once

#include <memory>
#include <optional>
#include <string>

#include "metadata/ExifReader.h"
#include "platform/LocalTime.h"

namespace sorvane {

// What planning needs to know of one input file, all of it read from the file system before
// the file's turn comes: a JPG whose EXIF shooting time is complete and plausible is dated by
// its photo values, any other readable file by its last-write time, and an unreadable file is
// not planned at all.
struct FileFacts {
    std::string path;
    // The reader that read the photo, when the file is dated by its EXIF shooting time.
    std::unique_ptr<ExifReader> photo;
    // Otherwise the last-write time; nothing when the file could not be read.
    std::optional<PointInTime> lastWriteTime;

    bool Readable() const { return photo != nullptr || lastWriteTime.has_value(); }
};

}  // namespace sorvane
