#include "engine/FileDating.h"

#include <utility>

#include "metadata/ExifReader.h"

namespace sorvane {

DatedBy DatedByOf(const FileDate& date) {
    switch (date.source) {
        case FileDate::Source::None: return DatedBy::None;
        case FileDate::Source::CaptureTime: return DatedBy::Capture;
        case FileDate::Source::NameDate: return DatedBy::Name;
        case FileDate::Source::LastWriteTime: return DatedBy::FileTime;
    }
    return DatedBy::None;
}

std::optional<LocalDateTime> WallClockOf(const FileDate& date) {
    switch (date.source) {
        case FileDate::Source::None: return std::nullopt;
        case FileDate::Source::CaptureTime: {
            const ShootingTime& t = date.captureTime;
            return LocalDateTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
        }
        case FileDate::Source::NameDate: return date.nameDate;
        case FileDate::Source::LastWriteTime: return ToLocalDateTime(date.lastWriteTime);
    }
    return std::nullopt;
}

FileDating::FileDating(NameDates nameDates, ClockShift clockShift)
    : nameDates_(nameDates), clockShift_(std::move(clockShift)) {}

FileDate FileDating::DateOf(const FileFacts& facts) const {
    FileDate date;
    if (!facts.Readable()) return date;
    if (const ExifReader* photo = facts.Photo()) {
        if (std::optional<ShootingTime> time = ShiftedCaptureTime(facts)) {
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

std::optional<ShootingTime> FileDating::ShiftedCaptureTime(const FileFacts& facts) const {
    if (!clockShift_.Concerns(*facts.Photo())) return facts.captureTime;
    const ShootingTime shifted = clockShift_.Shifted(facts.captureTime);
    if (!shifted.IsPlausible()) return std::nullopt;
    return shifted;
}

}  // namespace sorvane
