#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/ShootingTime.h"
#include "metadata/MediaReader.h"
#include "platform/LocalTime.h"
#include "platform/SourceFile.h"

namespace sorvane {

// What planning needs to know of one input file, all of it read from the file system before the
// file's turn comes and none of it depending on the job's settings: the capture time and camera
// values of a photo or video, the date its name carries, and its last-write time. A file that
// could not be opened has none of them and is not planned at all.
struct FileFacts {
    std::string path;
    // Whether the scan found a link to a file at path, which counts as that file.
    SourceLink link = SourceLink::None;
    // The reader that read a photo or video whose capture time is complete and plausible as read
    // (before any clock shift); nullptr for every other file.
    std::unique_ptr<MediaReader> capture;
    // Its capture time, as read.
    ShootingTime captureTime;
    // A complete and plausible date at the start of the file's name.
    std::optional<LocalDateTime> nameDate;
    // The last-write time of every file that could be opened; nothing otherwise.
    std::optional<PointInTime> lastWriteTime;
    // Its size in bytes; -1 when it could not be opened.
    int64_t size = -1;

    bool Readable() const { return lastWriteTime.has_value(); }
    // The file as the scan found it.
    SourceFile Source() const { return SourceFile(path, link); }
    // The photo values of the capture reader; nullptr without one.
    const ExifReader* Photo() const { return capture ? &capture->Exif() : nullptr; }
};

}  // namespace sorvane
