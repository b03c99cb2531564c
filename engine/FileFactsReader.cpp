#include "engine/FileFactsReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/CompanionNames.h"
#include "engine/PlausibleDate.h"
#include "engine/ShootingTime.h"
#include "engine/WeekdayNames.h"
#include "metadata/ContainerKind.h"
#include "metadata/SidecarText.h"
#include "metadata/TakeoutJson.h"
#include "metadata/XmpSidecar.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

std::optional<ShootingTime> PlausibleTime(const std::string& text) {
    std::optional<ShootingTime> time = ParseShootingTime(text);
    if (!time || !IsPlausibleCameraTime(*time)) return std::nullopt;
    return time;
}

// Reads a photo or video, of the status taken when it was opened: its last-write time, and its
// times when they are complete and plausible enough to date it by (the reader goes into the
// facts with them).
void ReadMedia(int descriptor, const struct stat& status, std::string_view name,
               FileFacts& facts) {
    auto reader = std::make_unique<MediaReader>();
    const MediaReader::Result result = reader->Read(descriptor, status, name);
    if (result == MediaReader::Result::kCannotOpen) {  // not planned at all
        facts.readError = reader->OpenError();
        return;
    }
    facts.lastWriteTime = reader->LastWriteTime();
    if (result != MediaReader::Result::kRead) return;
    facts.captureTime = PlausibleTime(reader->Exif().DateTimeText());
    facts.digitizedTime = PlausibleTime(reader->Exif().DigitizedTimeText());
    if (facts.captureTime || facts.digitizedTime) facts.capture = std::move(reader);
}

// A sidecar's time dates a file only when it is a time of the calendar (kSidecarDates).
bool IsCalendarTime(const LocalDateTime& t) {
    return IsPlausibleDate(kSidecarDates, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::optional<LocalDateTime> TakeoutTime(const SidecarText& text) {
    if (!text.whole) return std::nullopt;  // a JSON longer than that is no Takeout's
    const std::optional<int64_t> seconds = TakeoutTakenTime(text.bytes);
    if (!seconds) return std::nullopt;
    const std::optional<LocalDateTime> local = ToLocalDateTime(*seconds);
    if (!local || !IsCalendarTime(*local)) return std::nullopt;
    return local;
}

std::optional<LocalDateTime> XmpTime(const SidecarText& text) {
    const std::optional<std::string> written = XmpCaptureTime(text.bytes, text.whole);
    const std::optional<ShootingTime> time = written ? ParseShootingTime(*written) : std::nullopt;
    if (!time) return std::nullopt;
    LocalDateTime local{time->year, time->month, time->day, time->hour, time->minute, time->second};
    if (!IsCalendarTime(local)) return std::nullopt;
    local.weekday = WeekdayNumber(local.year, local.month, local.day);
    return local;
}

// Reads a file of any other kind, of the status taken when it was opened: its last-write time,
// and what a sidecar's text says.
void ReadOther(int descriptor, const struct stat& status, std::string_view name,
               FileFacts& facts) {
    facts.lastWriteTime = static_cast<PointInTime>(status.st_mtim.tv_sec);
    const DatingSidecar sidecar = DatingSidecarOfName(name);
    if (sidecar == DatingSidecar::kNone || !S_ISREG(status.st_mode)) return;
    const std::optional<SidecarText> text =
        SidecarText::Read(descriptor, static_cast<uint64_t>(status.st_size));
    if (!text) return;
    if (sidecar == DatingSidecar::kJson)
        facts.takeoutTime = TakeoutTime(*text);
    else
        facts.xmpTime = XmpTime(*text);
}

}  // namespace

FileFacts FileFactsReader::Read(const SourceFile& source) const {
    FileFacts facts;
    facts.path = source.Path();
    facts.link = source.Link();
    const std::string& path = facts.path;
    // Without waiting, a regular file only, through a link only where the scan found one.
    const OpenedFile opened = source.Open();
    if (!opened) {  // not planned at all
        facts.readError = opened.error;
        return facts;
    }
    const UniqueFd& fd = opened.fd;
    facts.size = opened.status.st_size;
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (IsPhotoOrVideoName(name))
        ReadMedia(fd.Get(), opened.status, name, facts);
    else
        ReadOther(fd.Get(), opened.status, name, facts);
    return facts;
}

}  // namespace sorvane
