#pragma once

#include <optional>

#include "engine/ClockShift.h"
#include "engine/FileFacts.h"
#include "engine/FileState.h"
#include "engine/ShootingTime.h"
#include "platform/LocalTime.h"

namespace sorvane {

// How one file is dated, and so named.
struct FileDate {
    enum class Source {
        None,           // the file could not be read: it is not planned
        CaptureTime,    // a photo or video by its (shifted) capture time, with its camera values
        NameDate,       // the date written in its name
        LastWriteTime,  // its last-write time
    };
    Source source = Source::None;
    const ExifReader* photo = nullptr;  // CaptureTime
    ShootingTime captureTime;           // CaptureTime, after the clock shift
    LocalDateTime nameDate;             // NameDate
    PointInTime lastWriteTime = 0;      // LastWriteTime
};

// How the user is told a file was dated, and the wall-clock time that dated it (nothing for a
// file that was not dated, or a last-write time the platform cannot convert).
DatedBy DatedByOf(const FileDate& date);
std::optional<LocalDateTime> WallClockOf(const FileDate& date);

// Whether the date in a file's name dates a file that has no usable capture time.
enum class NameDates { Ignored, Used };

// The job's rules for dating a file from its facts: a capture time that is plausible as read is
// moved by the clock shift and must be plausible again; without one, the date in the name (when
// used), else the last-write time. Dates from names and last-write times are never shifted.
class FileDating {
public:
    FileDating() = default;
    FileDating(NameDates nameDates, ClockShift clockShift);

    FileDate DateOf(const FileFacts& facts) const;

private:
    std::optional<ShootingTime> ShiftedCaptureTime(const FileFacts& facts) const;

    NameDates nameDates_ = NameDates::Used;
    ClockShift clockShift_;
};

}  // namespace sorvane
