#pragma once

#include <optional>
#include <span>

#include "engine/ClockShift.h"
#include "engine/DateInName.h"
#include "engine/FileFacts.h"
#include "engine/FileState.h"
#include "engine/ShootingTime.h"
#include "platform/LocalTime.h"

namespace sorvane {

// How one file is dated, and so named.
struct FileDate {
    // Where a date comes from, the best first: a file is dated by the first of them it has.
    enum class Source {
        CaptureTime,     // a photo's DateTimeOriginal, or a video's own capture time
        TakeoutSidecar,  // the photoTakenTime of its Google Takeout JSON
        XmpSidecar,      // the capture date of its XMP sidecar
        DigitizedTime,   // its DateTimeDigitized, which a scan holds
        NameDate,        // the date written in its name
        LastWriteTime,   // its last-write time
        None,            // the file could not be read: it is not planned
    };
    Source source = Source::None;
    const ExifReader* photo = nullptr;  // CaptureTime, DigitizedTime
    ShootingTime captureTime;           // CaptureTime, DigitizedTime, after the clock shift
    LocalDateTime dateTime;             // TakeoutSidecar, XmpSidecar, NameDate
    PointInTime lastWriteTime = 0;      // LastWriteTime

    // A time the camera wrote: the file has its camera values, and the name options apply.
    bool ByCamera() const {
        return source == Source::CaptureTime || source == Source::DigitizedTime;
    }
};

// How the user is told a file was dated (the camera's times, a sidecar, the name, the file's
// time), and the wall-clock time that dated it (nothing for a file that was not dated, or a
// last-write time the platform cannot convert).
DatedBy DatedByOf(const FileDate& date);
std::optional<LocalDateTime> WallClockOf(const FileDate& date);

// Whether the date in a file's name dates a file that has no better date.
enum class NameDates { Ignored, Used };

// The job's rules for dating a file from its facts and those of the sidecars that go with it,
// in the order of FileDate::Source. A time the camera wrote that is plausible as read is moved
// by the clock shift and must be plausible again; the times of sidecars, names and last writes
// are never shifted. A scan's digitised time comes after the sidecars, which may hold the true
// date of the picture scanned.
class FileDating {
public:
    FileDating() = default;
    FileDating(NameDates nameDates, ClockShift clockShift, DatesInNames datesInNames = {});

    FileDate DateOf(const FileFacts& facts, std::span<const FileFacts* const> sidecars = {}) const;

private:
    std::optional<ShootingTime> Shifted(const FileFacts& facts, const ShootingTime& time) const;

    NameDates nameDates_ = NameDates::Used;
    ClockShift clockShift_;
    DatesInNames datesInNames_;
};

}  // namespace sorvane
