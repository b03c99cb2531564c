#pragma once

#include <optional>
#include <string_view>

#include "platform/LocalTime.h"

namespace sorvane {

// The date and time that phones, cameras and messengers write at the start of their file names:
//   IMG_20230412_153012   VID_20230412_153012   PXL_20230412_153012345
//   Screenshot_20230412-153012   20230412_153012   2023-04-12 15.30.12   2023-04-12-15-30-12
//   IMG-20230412-WA0001 (the day only: 00:00:00)   WhatsApp Image 2023-04-12 at 15.30.12
// read from a file's stem, letters in any case. What follows the date may be anything but
// another digit ("IMG_20230412_153012_HDR", "... 15.30.12 (1)"). Only a complete and plausible
// date counts: a year from 1990 to latestYear, a day that its month has (leap years included),
// an hour from 0 to 23, minutes and seconds from 0 to 59. The weekday is that of the date.
std::optional<LocalDateTime> DateInName(std::string_view stem, int latestYear);

// The same, with dates up to next year by this machine's clock.
std::optional<LocalDateTime> DateInName(std::string_view stem);

}  // namespace sorvane
