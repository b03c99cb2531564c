#include "engine/FileFactsReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/FileName.h"
#include "engine/ShootingTime.h"
#include "platform/FileStatus.h"

namespace sorvane {
namespace {

constexpr size_t kHeadBufferBytes = 16 * 1024;

// Whether the EXIF shooting time is complete and plausible enough to date the photo by.
bool HasUsableShootingTime(const ExifReader& reader) {
    std::optional<ShootingTime> time = ParseShootingTime(reader.DateTimeText());
    return time && time->IsPlausible();
}

// Opens a file for reading without blocking on a named pipe. The stream reads through buffer,
// which holds the whole head of most photos, so that one read call usually brings it in.
std::FILE* OpenForReading(const std::string& path, std::vector<char>& buffer) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    if (buffer.empty()) buffer.resize(kHeadBufferBytes);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

}  // namespace

FileFacts FileFactsReader::Read(const std::string& path) {
    FileFacts facts;
    facts.path = path;
    if (EndsInJpg(path)) {
        std::FILE* file = OpenForReading(path, headBuffer_);
        if (!file) return facts;  // an unreadable JPG is not dated in any other way
        auto reader = std::make_unique<ExifReader>();
        bool readable = reader->ReadJpegSections(file);
        std::fclose(file);
        if (readable && HasUsableShootingTime(*reader)) {
            facts.photo = std::move(reader);
            return facts;
        }
    }
    facts.lastWriteTime = LastWriteTime(path);
    return facts;
}

}  // namespace sorvane
