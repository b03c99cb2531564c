#pragma once

#include <string>

#include "metadata/ByteSource.h"

namespace sorvane {

// What a video (MP4, QuickTime, 3GPP) tells of its capture, in the forms of the EXIF texts.
struct VideoTags {
    std::string dateTime;  // "YYYY:MM:DD HH:MM:SS", local wall-clock time; empty when none
    std::string make;
    std::string model;
};

// Finds moov (before or after the media data, which is skipped) and reads from it the
// capture time: Apple's com.apple.quicktime.creationdate key, its wall-clock time as written,
// else the movie header's creation time, stored in UTC, as local time. A creation time of 0
// or before 1970 is no time. Make and model come from Apple's keys where present. False when
// the file has no moov, or the boxes up to it or in it are damaged.
bool ReadVideoTags(ByteSource& file, VideoTags& tags);

}  // namespace sorvane
