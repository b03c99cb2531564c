/*
 * Helpers that run a MediaReader over a file and copy what it found into a plain MediaReading
 * record, so that tests compare plain values instead of holding a reader. ReadMediaBytes writes
 * bytes to a file in a temporary folder under a chosen name and reads that file with ReadMedia.
 * ExpectValues, ExpectReadings and ExpectUnreadable build on those two, and the stream operators
 * let gtest print results, container kinds and value sets when a check fails.
 */
#include "tests/metadata/MediaReading.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"

namespace sorvane::testing {

// Each call builds its own reader, so nothing from an earlier file carries over into this reading.
MediaReading ReadMedia(const std::string& path) {
    MediaReading reading;
    MediaReader reader;
    // bytesRead is the growth of the BytesReadSoFar counter across this one Read call, which is
    // what lets a test such as the huge-file HEIF case check it against kReadLimit.
    const uint64_t before = BytesReadSoFar();
    reading.result = reader.Read(path);
    reading.bytesRead = BytesReadSoFar() - before;
    // All text values come from the reader's ExifReader even for PNG, WebP or video files; a value
    // the file lacks is an empty string.
    const ExifReader& exif = reader.Exif();
    reading.container = reader.Container();
    reading.dateTime = exif.DateTimeText();
    reading.make = exif.MakerWord(0);
    reading.model = exif.ModelWord(0);
    reading.fNumber = exif.FNumberText();
    reading.focalLength = exif.FocalLengthText();
    reading.iso = exif.IsoText();
    reading.lastError = exif.LastError();
    reading.hasExif = exif.Info().hasExif;
    return reading;
}

// Each text value is quoted so that an empty value shows as '' in a failure message instead of
// vanishing.
std::ostream& operator<<(std::ostream& out, const MediaValues& values) {
    return out << values.container << " '" << values.dateTime << "' '" << values.make << "' '"
               << values.model << "' '" << values.fNumber << "' '" << values.focalLength << "' '"
               << values.iso << "'";
}

// The values are gathered into one MediaValues so a single EXPECT_EQ prints all seven side by
// side, while a failed result also prints the reader's last error.
void ExpectValues(const MediaReading& reading, const MediaValues& expected) {
    EXPECT_EQ(reading.result, MediaReader::Result::kRead) << reading.lastError;
    const MediaValues read{reading.container, reading.dateTime,    reading.make, reading.model,
                           reading.fNumber,   reading.focalLength, reading.iso};
    EXPECT_EQ(read, expected);
}

// The name matters as well as the bytes: a name ending in JPG keeps the JPEG walk even when the
// content is something else.
MediaReading ReadMediaBytes(const std::string& bytes, const std::string& name) {
    TempFolder folder;
    WriteFile(folder / name, bytes);
    return ReadMedia(folder / name);
}

void ExpectReadings(const std::vector<ReadingCase>& cases, const std::string& fileName) {
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaReading reading = ReadMediaBytes(c.file, fileName);
        EXPECT_EQ(reading.result, c.result);
        EXPECT_EQ(reading.dateTime, c.dateTime);
    }
}

// Each damaged file must come back as kUnreadable and also give no date, so a partial value read
// before the damage fails the check.
void ExpectUnreadable(const std::vector<DamagedFile>& files, const std::string& fileName) {
    for (const DamagedFile& damaged : files) {
        SCOPED_TRACE(damaged.name);
        const MediaReading reading = ReadMediaBytes(damaged.file, fileName);
        EXPECT_EQ(reading.result, MediaReader::Result::kUnreadable);
        EXPECT_EQ(reading.dateTime, "");
    }
}

std::string FixturePath(const std::string& name) {
    return SourceDir() + "/tests/metadata/fixtures/" + name;
}

}  // namespace sorvane::testing

namespace sorvane {

// These operators sit in namespace sorvane beside the enums so gtest finds them by
// argument-dependent lookup; the trailing "?" covers a value outside the listed enumerators.
std::ostream& operator<<(std::ostream& out, MediaReader::Result result) {
    switch (result) {
        case MediaReader::Result::kRead: return out << "read";
        case MediaReader::Result::kUnreadable: return out << "unreadable";
        case MediaReader::Result::kCannotOpen: return out << "cannot open";
        case MediaReader::Result::kNotRegularFile: return out << "not a regular file";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, ContainerKind kind) {
    switch (kind) {
        case ContainerKind::kUnknown: return out << "unknown";
        case ContainerKind::kJpeg: return out << "JPEG";
        case ContainerKind::kHeif: return out << "HEIF";
        case ContainerKind::kTiff: return out << "TIFF";
        case ContainerKind::kCr3: return out << "CR3";
        case ContainerKind::kRaf: return out << "RAF";
        case ContainerKind::kPng: return out << "PNG";
        case ContainerKind::kWebp: return out << "WebP";
        case ContainerKind::kVideo: return out << "video";
    }
    return out << "?";
}

}  // namespace sorvane
