#include "engine/FileDating.h"

#include <utility>

#include "metadata/ExifReader.h"

namespace sorvane {

FileDating::FileDating(NameDates nameDates, ClockShift clockShift)
    : nameDates_(nameDates), clockShift_(std::move(clockShift)) {}

FileDate FileDating::DateOf(const FileFacts& facts) const {
    FileDate date;
    if (!facts.Readable()) return date;
    if (const ExifReader* photo = facts.Photo()) {
        if (std::optional<ShootingTime> time = CaptureTimeOf(*photo)) {
            date.source = FileDate::Source::CaptureTime;
            date.photo = photo;
            date.captureTime = *time;
            return date;
        }
    }
    if (nameDates_ == NameDates::Used && facts.nameDate) {
        date.source = FileDate::Source::NameDate;
        date.nameDate = *facts.nameDate;
        return date;
    }
    date.source = FileDate::Source::LastWriteTime;
    date.lastWriteTime = *facts.lastWriteTime;
    return date;
}

std::optional<ShootingTime> FileDating::CaptureTimeOf(const ExifReader& photo) const {
    std::optional<ShootingTime> time = ParseShootingTime(photo.DateTimeText());
    if (!time || !time->IsPlausible()) return std::nullopt;
    if (!clockShift_.Concerns(photo)) return time;
    const ShootingTime shifted = clockShift_.Shifted(*time);
    if (!shifted.IsPlausible()) return std::nullopt;
    return shifted;
}

}  // namespace sorvane
