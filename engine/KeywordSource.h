#pragma once

#include <optional>
#include <variant>

#include "engine/ShootingTime.h"
#include "platform/LocalTime.h"

namespace sorvane {

class ExifReader;

// Where the keyword values of one file come from: the photo's reader when its capture time was
// accepted, otherwise the date and time that dated it (its last-write time, or a date read from
// its name). A photo source without a reader stands for the fixed sample values that the rule
// test shows.
class KeywordSource {
public:
    static KeywordSource FromPhoto(const ExifReader* reader) {
        return KeywordSource(Photo{reader, std::nullopt});
    }
    // A photo whose capture time was moved (a camera clock shift): the camera values come from
    // the reader, the date and time keywords from captureTime.
    static KeywordSource FromCapture(const ExifReader& reader, const ShootingTime& captureTime) {
        return KeywordSource(Photo{&reader, captureTime});
    }
    static KeywordSource FromTime(PointInTime time) { return KeywordSource(time); }
    static KeywordSource FromDateTime(const LocalDateTime& dateTime) {
        return KeywordSource(dateTime);
    }

    bool IsPhoto() const { return std::holds_alternative<Photo>(value_); }
    // The photo's reader; nullptr for the sample values (and for a time source).
    const ExifReader* Reader() const {
        return IsPhoto() ? std::get<Photo>(value_).reader : nullptr;
    }
    // The capture time that stands in for the reader's own; nothing when the reader's counts.
    std::optional<ShootingTime> CaptureTime() const {
        return IsPhoto() ? std::get<Photo>(value_).captureTime : std::nullopt;
    }
    // The local date and time of a time or date source; nothing for a photo source and for a
    // point in time the platform cannot convert.
    std::optional<LocalDateTime> DateTime() const;

private:
    struct Photo {
        const ExifReader* reader = nullptr;
        std::optional<ShootingTime> captureTime;
    };
    explicit KeywordSource(Photo photo) : value_(photo) {}
    explicit KeywordSource(PointInTime time) : value_(time) {}
    explicit KeywordSource(const LocalDateTime& dateTime) : value_(dateTime) {}

    std::variant<Photo, PointInTime, LocalDateTime> value_;
};

inline std::optional<LocalDateTime> KeywordSource::DateTime() const {
    if (const auto* dateTime = std::get_if<LocalDateTime>(&value_)) return *dateTime;
    if (const auto* time = std::get_if<PointInTime>(&value_)) return ToLocalDateTime(*time);
    return std::nullopt;
}

}  // namespace sorvane
