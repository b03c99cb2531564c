/*
 * Builds a small JPEG in memory from a TestPhoto, together with the little-endian TIFF block that
 * holds its EXIF values. Tags are first collected as entries, and empty texts and zero
 * denominators are left out. A root directory points at an EXIF sub-directory. Directory writes
 * each one, keeping values of up to four bytes inline and appending longer ones to one data area
 * shared by both directories. JpegBytes wraps that block in JPEG segments around the pixel bytes,
 * and WriteJpeg stores the result.
 */
#include "tests/support/TestJpeg.h"

#include <vector>

#include "metadata/ExifTags.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

struct Entry {
    uint16_t tag;
    uint16_t format;
    uint32_t count;
    std::string value;
};

std::string Little16(uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Little32(uint32_t value) { return Little16(value & 0xFFFF) + Little16(value >> 16); }

std::string Big16(uint32_t value) {
    return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// The count includes the zero appended here, so a five-letter text has count 6; being over four
// bytes, it goes to the data area.
void AddText(std::vector<Entry>& entries, uint16_t tag, const std::string& text) {
    if (!text.empty())
        entries.push_back({tag, exif::kAscii, static_cast<uint32_t>(text.size() + 1), text + '\0'});
}

void AddRational(std::vector<Entry>& entries, uint16_t tag, uint32_t numerator,
                 uint32_t denominator) {
    if (denominator != 0)
        entries.push_back({tag, exif::kRational, 1, Little32(numerator) + Little32(denominator)});
}

size_t DirectorySize(const std::vector<Entry>& entries) { return 2 + 12 * entries.size() + 4; }

// One directory at its offset; values longer than four bytes are appended to data, which starts
// at dataOffset within the TIFF block.
std::string Directory(const std::vector<Entry>& entries, uint32_t dataOffset, std::string& data) {
    std::string bytes = Little16(static_cast<uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
        bytes += Little16(entry.tag) + Little16(entry.format) + Little32(entry.count);
        if (entry.value.size() <= 4) {
            bytes += entry.value + std::string(4 - entry.value.size(), '\0');
        } else {
            // Both directories share data, so a long value's offset is dataOffset plus whatever
            // earlier entries have already appended.
            bytes += Little32(dataOffset + static_cast<uint32_t>(data.size()));
            data += entry.value;
        }
    }
    return bytes + Little32(0);
}

}  // namespace

std::string ExifTiffBytes(const TestPhoto& photo) {
    std::vector<Entry> exif;
    AddText(exif, exif::kDateTimeOriginal, photo.dateTimeOriginal);
    AddText(exif, exif::kDateTimeDigitized, photo.dateTimeDigitized);
    AddRational(exif, exif::kFNumber, photo.fNumberNumerator, photo.fNumberDenominator);
    AddRational(exif, exif::kFocalLength, photo.focalLengthNumerator, photo.focalLengthDenominator);
    std::vector<Entry> root;
    AddText(root, exif::kMake, photo.make);
    AddText(root, exif::kModel, photo.model);
    root.push_back({exif::kExifDirectory, exif::kLong, 1, ""});  // offset filled in below
    // The 8-byte header puts the root at offset 8. With make, model and this pointer, the EXIF
    // directory starts at 8 + 2 + 3 x 12 + 4 = 50.
    const uint32_t exifOffset = static_cast<uint32_t>(8 + DirectorySize(root));
    // The pointer is four bytes, so Directory stores it inline; it must be set before the root
    // directory is built.
    root.back().value = Little32(exifOffset);
    const uint32_t dataOffset = static_cast<uint32_t>(exifOffset + DirectorySize(exif));
    std::string data;
    // The root is built first, matching the order in which the blocks are joined, so the data
    // offsets handed out agree with where the values land.
    std::string rootBytes = Directory(root, dataOffset, data);
    std::string exifBytes = Directory(exif, dataOffset, data);
    return std::string("II*\0", 4) + Little32(8) + rootBytes + exifBytes + data;
}

namespace {

// The length counts its own two bytes and the payload, but not the marker.
std::string Segment(uint8_t marker, const std::string& payload) {
    return std::string{static_cast<char>(0xFF), static_cast<char>(marker)} +
           Big16(static_cast<uint32_t>(payload.size() + 2)) + payload;
}

}  // namespace

TestPhoto Photo(const std::string& dateTime, const std::string& pixels) {
    TestPhoto photo;
    photo.dateTimeOriginal = dateTime;
    photo.pixels = pixels;
    return photo;
}

std::string JpegBytes(const TestPhoto& photo) {
    std::string bytes = "\xFF\xD8";
    if (photo.jfifFirst)
        bytes += Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    // The TIFF block's offsets count from its own start, after the six-byte Exif header, not from
    // the start of the file.
    bytes += Segment(0xE1, std::string("Exif\0\0", 6) + ExifTiffBytes(photo));
    bytes += Segment(0xC0, std::string("\x08\0\x01\0\x01\x01\x01\x11\0", 9));
    bytes += Segment(0xDA, std::string("\x01\x01\0\0\x3F\0", 6));
    return bytes + photo.pixels + "\xFF\xD9";
}

void WriteJpeg(const std::string& path, const TestPhoto& photo) {
    WriteFile(path, JpegBytes(photo));
}

}  // namespace sorvane::testing
