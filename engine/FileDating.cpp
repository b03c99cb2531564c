/*
 * Chooses the date a file is sorted by, from its own facts and those of its sidecars, trying a
 * fixed order of sources. DateOf fills a FileDate whose source field says which of its members
 * holds the time. DatedByOf and WallClockOf read that field back as a coarse kind and as a local
 * date and time. Camera times go through the clock shift first, and a shifted time that is
 * implausible is dropped, so a later source decides instead.
 */
#include "engine/FileDating.h"

#include <utility>

#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

// Both rfind calls may find nothing: npos + 1 is 0, so a path without "/" keeps its whole name,
// and a name without "." is its own stem. For example "a/IMG_1.jpg" gives "IMG_1", "x.tar.gz"
// gives "x.tar", and ".hidden" gives an empty stem.
std::string_view StemOfPath(const std::string& path) {
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

// The first sidecar's time of a kind.
std::optional<LocalDateTime> SidecarTime(std::span<const FileFacts* const> sidecars,
                                         std::optional<LocalDateTime> FileFacts::*time) {
    // The sidecars are tried in the order given, so the first one that carries this kind of time
    // wins.
    for (const FileFacts* sidecar : sidecars)
        if (sidecar->*time) return sidecar->*time;
    return std::nullopt;
}

}  // namespace

DatedBy DatedByOf(const FileDate& date) {
    switch (date.source) {
        case FileDate::Source::CaptureTime:
        case FileDate::Source::DigitizedTime: return DatedBy::Capture;
        case FileDate::Source::TakeoutSidecar:
        case FileDate::Source::XmpSidecar: return DatedBy::Sidecar;
        case FileDate::Source::NameDate: return DatedBy::Name;
        case FileDate::Source::LastWriteTime: return DatedBy::FileTime;
        case FileDate::Source::None: break;
    }
    return DatedBy::None;
}

// A last write time is turned into local time only here, and that conversion can give nothing.
std::optional<LocalDateTime> WallClockOf(const FileDate& date) {
    switch (date.source) {
        case FileDate::Source::CaptureTime:
        case FileDate::Source::DigitizedTime: {
            const ShootingTime& t = date.captureTime;
            return LocalDateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
        }
        case FileDate::Source::TakeoutSidecar:
        case FileDate::Source::XmpSidecar:
        case FileDate::Source::NameDate: return date.dateTime;
        case FileDate::Source::LastWriteTime: return ToLocalDateTime(date.lastWriteTime);
        case FileDate::Source::None: break;
    }
    return std::nullopt;
}

FileDating::FileDating(NameDates nameDates, ClockShift clockShift, DatesInNames datesInNames)
    : nameDates_(nameDates),
      clockShift_(std::move(clockShift)),
      datesInNames_(std::move(datesInNames)) {}

FileDate FileDating::DateOf(const FileFacts& facts,
                            std::span<const FileFacts* const> sidecars) const {
    FileDate date;
    if (!facts.Readable()) return date;
    auto byCamera = [&](FileDate::Source source, const std::optional<ShootingTime>& time) {
        if (!time) return false;
        const std::optional<ShootingTime> shifted = Shifted(facts, *time);
        if (!shifted) return false;
        date.source = source;
        date.photo = facts.Photo();
        date.captureTime = *shifted;
        return true;
    };
    auto byDateTime = [&](FileDate::Source source, const std::optional<LocalDateTime>& time) {
        if (!time) return false;
        date.source = source;
        date.dateTime = *time;
        return true;
    };
    // Precedence is capture time, Takeout sidecar, XMP sidecar, digitized time, then the name's
    // date if NameDates::Used. The || stops at the first source that sets date, and a camera time
    // refused by Shifted falls through to the next source.
    if (byCamera(FileDate::Source::CaptureTime, facts.captureTime) ||
        byDateTime(FileDate::Source::TakeoutSidecar,
                   SidecarTime(sidecars, &FileFacts::takeoutTime)) ||
        byDateTime(FileDate::Source::XmpSidecar, SidecarTime(sidecars, &FileFacts::xmpTime)) ||
        byCamera(FileDate::Source::DigitizedTime, facts.digitizedTime) ||
        (nameDates_ == NameDates::Used &&
         byDateTime(FileDate::Source::NameDate, datesInNames_.DateOf(StemOfPath(facts.path))))) {
        return date;
    }
    // For a readable file where no other source gave a date, its last write time is used.
    date.source = FileDate::Source::LastWriteTime;
    date.lastWriteTime = *facts.lastWriteTime;
    return date;
}

std::optional<ShootingTime> FileDating::Shifted(const FileFacts& facts,
                                                const ShootingTime& time) const {
    // Only photos that the shift concerns are moved, and every other time is returned unchanged.
    if (!clockShift_.Concerns(*facts.Photo())) return time;
    const ShootingTime shifted = clockShift_.Shifted(time);
    if (!IsPlausibleCameraTime(shifted)) return std::nullopt;
    return shifted;
}

}  // namespace sorvane
