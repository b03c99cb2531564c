#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

// An ISO 8601 date and time as XMP properties and Apple's video keys write it ("2019-08-03",
// "2019-08-03T14:22", "2019-08-03T14:22:47", with a fraction of a second and a zone or none; a
// space for the "T", and colons in the date, as some writers put them), in the form of the EXIF
// texts: "2019:08:03 14:22:47", 00 for the parts of the time it does not name. The zone is not
// applied: like an EXIF time, the time is the clock's where it was taken. Blanks around it are
// passed over; nothing for any other text. The numbers are not checked against the calendar.
enum class IsoDateParts { kDateOrTime, kTimeOnly };  // kTimeOnly: a date alone is no time
std::optional<std::string> ExifTextOfIsoDate(std::string_view text,
                                             IsoDateParts parts = IsoDateParts::kDateOrTime);

}  // namespace sorvane
