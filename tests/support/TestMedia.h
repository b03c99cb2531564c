#pragma once

#include <cstdint>
#include <string>

#include "tests/support/TestJpeg.h"

namespace sorvane::testing {

// Small but well-formed photo and video files of the formats besides JPG, each carrying its
// capture values where that format keeps them; photo.pixels stands for the image or media data.

// A TIFF, or a TIFF-based camera RAW file (.nef, .dng, .arw ...): the EXIF values in IFD0 and
// its EXIF sub-directory.
std::string TiffBytes(const TestPhoto& photo);
// A PNG with the EXIF block in an eXIf chunk before the image data.
std::string PngBytes(const TestPhoto& photo);
// An MP4 as a phone writes it, the movie box after the media data: its movie header gives the
// creation time (seconds since 1970, UTC), nothing else names a time or a camera.
std::string Mp4Bytes(int64_t creationTime, const std::string& media);

// A HEIC photo that heif-enc made (tests/metadata/fixtures): shot 2022:03:04 05:06:07 with a
// Canon EOS R5.
std::string HeicFixturePath();

}  // namespace sorvane::testing
