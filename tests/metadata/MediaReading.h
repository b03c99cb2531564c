#pragma once

#include <cstdint>
#include <ostream>
#include <string>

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
// Writes bytes to a fresh file of the given name in a temporary folder and reads it.
MediaReading ReadMediaBytes(const std::string& bytes, const std::string& name = "file.bin");

// Where the committed fixture files of the metadata tests lie.
std::string FixturePath(const std::string& name);

}  // namespace sorvane::testing

namespace sorvane {

// Names in test messages.
std::ostream& operator<<(std::ostream& out, MediaReader::Result result);
std::ostream& operator<<(std::ostream& out, ContainerKind kind);

}  // namespace sorvane
