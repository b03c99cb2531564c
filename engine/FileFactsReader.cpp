#include "engine/FileFactsReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/DateInName.h"
#include "engine/ShootingTime.h"
#include "metadata/ContainerKind.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

// The last-write time of a file that is not read any further.
std::optional<PointInTime> LastWriteTimeOf(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) return std::nullopt;
    return static_cast<PointInTime>(status.st_mtim.tv_sec);
}

// Reads a photo or video: its last-write time, and the capture time when it is complete and
// plausible enough to date it by (the reader goes into the facts with it).
void ReadMedia(int descriptor, std::string_view name, FileFacts& facts) {
    auto reader = std::make_unique<MediaReader>();
    const MediaReader::Result result = reader->Read(descriptor, name);
    if (result == MediaReader::Result::kCannotOpen) return;  // not planned at all
    facts.lastWriteTime = reader->LastWriteTime();
    if (result != MediaReader::Result::kRead) return;
    std::optional<ShootingTime> time = ParseShootingTime(reader->Exif().DateTimeText());
    if (!time || !time->IsPlausible()) return;
    facts.capture = std::move(reader);
    facts.captureTime = *time;
}

}  // namespace

FileFacts FileFactsReader::Read(const SourceFile& source) const {
    FileFacts facts;
    facts.path = source.Path();
    facts.link = source.Link();
    const std::string& path = facts.path;
    // Without waiting, a regular file only, through a link only where the scan found one.
    const OpenedFile opened = source.Open();
    if (!opened) return facts;  // not planned at all
    const UniqueFd& fd = opened.fd;
    facts.size = opened.status.st_size;
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (IsPhotoOrVideoName(name))
        ReadMedia(fd.Get(), name, facts);
    else
        facts.lastWriteTime = LastWriteTimeOf(fd.Get());
    if (facts.Readable()) facts.nameDate = DateInName(name.substr(0, name.rfind('.')));
    return facts;
}

}  // namespace sorvane
