#pragma once

#include <cstdint>
#include <string>

namespace sorvane::testing {

// What a generated JPG file carries. Empty texts and zero denominators leave their tag out.
struct TestPhoto {
    std::string dateTimeOriginal;   // "YYYY:MM:DD hh:mm:ss" as a camera writes it
    std::string dateTimeDigitized;  // the same, as a scanner writes it
    std::string make;
    std::string model;
    uint32_t fNumberNumerator = 0, fNumberDenominator = 0;
    uint32_t focalLengthNumerator = 0, focalLengthDenominator = 0;
    bool jfifFirst = false;         // a JFIF segment before the EXIF one, as many editors write
    std::string pixels = "pixels";  // stands for the image data, so that files differ in content
};

// A photo shot at dateTime whose image data is pixels, and nothing more.
TestPhoto Photo(const std::string& dateTime, const std::string& pixels);

// A small but well-formed JPG file: start of image, optional JFIF, the EXIF block (little-endian,
// the date and lens values in the EXIF sub-directory), a frame header, the start of scan, the
// pixel bytes and the end of image.
std::string JpegBytes(const TestPhoto& photo);
// The TIFF block of that EXIF block, as other containers hold it.
std::string ExifTiffBytes(const TestPhoto& photo);
void WriteJpeg(const std::string& path, const TestPhoto& photo);

}  // namespace sorvane::testing
