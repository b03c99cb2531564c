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
// file's turn comes and none of it depending on the job's settings: the times a photo or video
// holds and its camera values, the capture time a sidecar holds, and the last-write time. A
// file that could not be opened has none of them and is not planned at all.
struct FileFacts {
    std::string path;
    // Whether the scan found a link to a file at path, which counts as that file.
    SourceLink link = SourceLink::None;
    // The reader of a photo or video with a complete and plausible time of its own, as read
    // (before any clock shift); nullptr for every other file.
    std::unique_ptr<MediaReader> capture;
    // Its capture time (DateTimeOriginal, or the container's own capture time).
    std::optional<ShootingTime> captureTime;
    // The time it was digitised (DateTimeDigitized): scanners and some editors write only that.
    std::optional<ShootingTime> digitizedTime;
    // The local date and time a sidecar holds: the photoTakenTime of a Google Takeout JSON, or
    // the capture date of an XMP file.
    std::optional<LocalDateTime> takeoutTime;
    std::optional<LocalDateTime> xmpTime;
    // The last-write time of every file that could be opened; nothing otherwise.
    std::optional<PointInTime> lastWriteTime;
    // Why a file could not be read (errno): it vanished, rights, an I/O error; 0 otherwise.
    int readError = 0;
    // Its size in bytes; -1 when it could not be opened.
    int64_t size = -1;

    bool Readable() const { return lastWriteTime.has_value(); }
    // The file as the scan found it.
    SourceFile Source() const { return SourceFile(path, link); }
    // The photo values of the capture reader; nullptr without one.
    const ExifReader* Photo() const { return capture ? &capture->Exif() : nullptr; }
};

}  // namespace sorvane
