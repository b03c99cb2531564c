#pragma once

#include <variant>

#include "platform/LocalTime.h"

namespace sorvane {

class ExifReader;

// Where the keyword values of one file come from: the photo's reader when its EXIF shooting time
// was accepted, otherwise a point in time (its last-write time). A photo source without a reader
// stands for the fixed sample values that the rule test shows.
class KeywordSource {
public:
    static KeywordSource FromPhoto(const ExifReader* reader) { return KeywordSource(reader); }
    static KeywordSource FromTime(PointInTime time) { return KeywordSource(time); }

    bool IsPhoto() const { return std::holds_alternative<const ExifReader*>(value_); }
    // The photo's reader; nullptr for the sample values (and for a time source).
    const ExifReader* Reader() const {
        return IsPhoto() ? std::get<const ExifReader*>(value_) : nullptr;
    }
    // The point in time of a time source; 0 for a photo source.
    PointInTime Time() const { return IsPhoto() ? 0 : std::get<PointInTime>(value_); }

private:
    explicit KeywordSource(const ExifReader* reader) : value_(reader) {}
    explicit KeywordSource(PointInTime time) : value_(time) {}

    std::variant<const ExifReader*, PointInTime> value_;
};

}  // namespace sorvane
