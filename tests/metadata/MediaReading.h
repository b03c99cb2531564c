#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "metadata/ContainerKind.h"
#include "metadata/MediaReader.h"

namespace sorvane::testing {

// What MediaReader made of one file, through the getters the engine uses.
struct MediaReading {
    MediaReader::Result result = MediaReader::Result::kUnreadable;
    ContainerKind container = ContainerKind::kUnknown;
    std::string dateTime, make, model, fNumber, focalLength, iso, lastError;
    bool hasExif = false;
    // Bytes the process read from files meanwhile (its rchar count).
    uint64_t bytesRead = 0;
};

MediaReading ReadMedia(const std::string& path);

// The values a reading gives files and folders their names by, compared whole: a test names
// every one, an empty text where the file gives none, so a value read where there is none fails
// it as surely as one missing.
struct MediaValues {
    ContainerKind container = ContainerKind::kUnknown;
    std::string dateTime, make, model, fNumber, focalLength, iso;
    bool operator==(const MediaValues&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MediaValues& values);
// Checks that the file was read (else shows the reader's last error) and gave these values.
void ExpectValues(const MediaReading& reading, const MediaValues& expected);
// The ceiling a test puts on MediaReading::bytesRead: the readers' limit of 1 MiB, and room for
// the test's own reads meanwhile.
constexpr double kReadLimit = 1.1 * (1 << 20);
// Writes bytes to a fresh file of the given name in a temporary folder and reads it.
MediaReading ReadMediaBytes(const std::string& bytes, const std::string& name = "file.bin");

// A file built for a test, and what reading it must give.
struct ReadingCase {
    const char* name;
    std::string file;
    MediaReader::Result result;
    std::string dateTime;
};
// Reads each case's file, named fileName, and checks its result and capture time.
void ExpectReadings(const std::vector<ReadingCase>& cases, const std::string& fileName);

// A damaged file built for a test.
struct DamagedFile {
    const char* name;
    std::string file;
};
// Reads each file, named fileName, and checks that it is unreadable and gives no time.
void ExpectUnreadable(const std::vector<DamagedFile>& files, const std::string& fileName);

// Where the committed fixture files of the metadata tests lie.
std::string FixturePath(const std::string& name);

}  // namespace sorvane::testing

namespace sorvane {

// Names in test messages.
std::ostream& operator<<(std::ostream& out, MediaReader::Result result);
std::ostream& operator<<(std::ostream& out, ContainerKind kind);

}  // namespace sorvane
