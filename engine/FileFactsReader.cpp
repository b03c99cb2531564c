#include "engine/FileFactsReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/DateInName.h"
#include "engine/FileName.h"
#include "engine/ShootingTime.h"
#include "metadata/ContainerKind.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

// Whether the capture time is complete and plausible enough to date the file by.
bool HasUsableCaptureTime(const ExifReader& reader) {
    std::optional<ShootingTime> time = ParseShootingTime(reader.DateTimeText());
    return time && time->IsPlausible();
}

// The reader of a photo or video whose capture time can date it; nullptr for any other file.
std::unique_ptr<MediaReader> ReadCapture(int descriptor, const std::string& name) {
    auto reader = std::make_unique<MediaReader>();
    if (reader->Read(descriptor, name) != MediaReader::Result::kRead ||
        !HasUsableCaptureTime(reader->Exif()))
        return nullptr;
    return reader;
}

}  // namespace

FileFacts FileFactsReader::Read(const std::string& path) const {
    FileFacts facts;
    facts.path = path;
    // Non-blocking, so that a named pipe in the input tree cannot hang the run.
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (!fd || fstat(fd.Get(), &status) != 0) return facts;  // not planned at all
    facts.lastWriteTime = static_cast<PointInTime>(status.st_mtim.tv_sec);
    const std::string name = FileNameOf(path);
    if (IsPhotoOrVideoName(name)) facts.capture = ReadCapture(fd.Get(), name);
    facts.nameDate = DateInName(SplitFileName(name).stem);
    return facts;
}

}  // namespace sorvane
