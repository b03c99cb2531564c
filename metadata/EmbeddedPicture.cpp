#include "metadata/EmbeddedPicture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/ByteOrder.h"
#include "metadata/ExifReader.h"
#include "metadata/FileWindow.h"
#include "metadata/IsoBoxReader.h"
#include "metadata/MediaReader.h"
#include "metadata/RafJpeg.h"

namespace sorvane {
namespace {

// Where a JPEG lies inside a file.
struct JpegPlace {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// A file window whose pieces stay until it goes, so that the EXIF reader may point into them:
// it records a TIFF file's thumbnail only where the bytes are held.
class HeldFileWindow final : public FileWindow {
public:
    using FileWindow::FileWindow;
    const uint8_t* LastingBytes(uint64_t offset, size_t count) override {
        return Bytes(offset, count);
    }
};

// Reads a JPEG that lies inside the file; empty when it cannot be read whole, is too large or
// does not start as a JPEG does.
std::vector<uint8_t> ReadJpeg(int descriptor, uint64_t fileSize, const JpegPlace& place) {
    if (place.length < 4 || place.length > kMostEmbeddedJpegBytes || place.offset > fileSize ||
        place.length > fileSize - place.offset) {
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(place.length));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(descriptor, bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(place.offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        done += static_cast<size_t>(got);
    }
    if (bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
    return bytes;
}

std::vector<uint8_t> ThumbnailOf(const ExifReader& exif) {
    const PhotoInfo& info = exif.Info();
    if (info.thumbnailOffset == nullptr) return {};
    return {info.thumbnailOffset, info.thumbnailOffset + info.thumbnailLength};
}

// A TIFF-based file read in place: the thumbnail its directories name.
std::vector<uint8_t> TiffThumbnail(int descriptor, uint64_t fileSize) {
    HeldFileWindow file(descriptor, fileSize);
    ExifReader exif;
    exif.ParseTiffFile(file);
    return ThumbnailOf(exif);
}

// The header of Fujifilm's RAF gives the length of its JPEG right after its offset.
constexpr uint64_t kRafJpegLengthField = 88;

std::optional<JpegPlace> RafJpeg(int descriptor, uint64_t fileSize) {
    FileWindow file(descriptor, fileSize);
    const std::optional<uint64_t> offset = FindRafJpeg(file);
    const uint8_t* length = file.Bytes(kRafJpegLengthField, 4);
    if (!offset || length == nullptr) return std::nullopt;
    return JpegPlace{*offset, BigEndian32(length)};
}

// Canon's CR3 keeps a thumbnail (THMB) in its metadata box inside moov, and a preview (PRVW)
// in a top-level box of its own; each has 16 bytes of header fields before its JPEG.
constexpr uint8_t kCanonMetadataUuid[16] = {0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0,
                                            0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48};
constexpr uint8_t kCanonPreviewUuid[16] = {0xEA, 0xF4, 0x2B, 0x5E, 0x1C, 0x98, 0x4B, 0x88,
                                           0xB9, 0xFB, 0xB7, 0xDC, 0x40, 0x6E, 0x4D, 0x16};
constexpr uint64_t kUuidBytes = 16;
// The preview box's own header fields, before its PRVW box.
constexpr uint64_t kPreviewBoxFields = 8;
constexpr uint64_t kCr3PictureFields = 16;

bool IsUuidBox(IsoBoxReader& boxes, const IsoBox& box, const uint8_t (&uuid)[16]) {
    if (box.type != FourCC("uuid")) return false;
    const uint8_t* bytes = boxes.Payload(box, kUuidBytes);
    return bytes != nullptr && std::memcmp(bytes, uuid, kUuidBytes) == 0;
}

std::optional<JpegPlace> Cr3Picture(const IsoBox& box) {
    if (box.PayloadSize() <= kCr3PictureFields) return std::nullopt;
    return JpegPlace{box.payload + kCr3PictureFields, box.PayloadSize() - kCr3PictureFields};
}

struct Cr3Pictures {
    std::optional<JpegPlace> thumbnail;
    std::optional<JpegPlace> preview;
};

Cr3Pictures FindCr3Pictures(int descriptor, uint64_t fileSize) {
    FileWindow file(descriptor, fileSize);
    IsoBoxReader boxes(file);
    Cr3Pictures pictures;
    boxes.ForEach(0, fileSize, [&](const IsoBox& top) {
        if (top.type == FourCC("moov")) {
            boxes.ForEachChild(top, 0, [&](const IsoBox& box) {
                IsoBox thumbnail;
                if (IsUuidBox(boxes, box, kCanonMetadataUuid) &&
                    boxes.FindChild(box, kUuidBytes, FourCC("THMB"), thumbnail)) {
                    pictures.thumbnail = Cr3Picture(thumbnail);
                }
                return true;
            });
        }
        IsoBox preview;
        if (IsUuidBox(boxes, top, kCanonPreviewUuid) &&
            boxes.FindChild(top, kUuidBytes + kPreviewBoxFields, FourCC("PRVW"), preview)) {
            pictures.preview = Cr3Picture(preview);
        }
        return true;
    });
    return pictures;
}

// Whether a HEIF file turns or mirrors its images itself (irot, imir). Phones write the same
// turn into the EXIF block too, which must then not turn the picture a second time.
bool HeifTurnsItself(int descriptor, uint64_t fileSize) {
    FileWindow file(descriptor, fileSize);
    IsoBoxReader boxes(file);
    IsoBox meta, properties, propertyList;
    if (!boxes.Find(0, fileSize, FourCC("meta"), meta) ||
        !boxes.FindChild(meta, IsoBoxReader::kFullBoxHeader, FourCC("iprp"), properties) ||
        !boxes.FindChild(properties, 0, FourCC("ipco"), propertyList)) {
        return false;
    }
    bool turns = false;
    boxes.ForEachChild(propertyList, 0, [&](const IsoBox& property) {
        turns = property.type == FourCC("irot") || property.type == FourCC("imir");
        return !turns;
    });
    return turns;
}

// The first of the places that holds a readable JPEG.
std::vector<uint8_t> FirstJpeg(int descriptor, uint64_t fileSize,
                               std::initializer_list<std::optional<JpegPlace>> places) {
    for (const std::optional<JpegPlace>& place : places) {
        if (!place) continue;
        std::vector<uint8_t> jpeg = ReadJpeg(descriptor, fileSize, *place);
        if (!jpeg.empty()) return jpeg;
    }
    return {};
}

}  // namespace

EmbeddedPicture ReadEmbeddedPicture(const std::string& path, PictureUse use) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) return {};
    EmbeddedPicture picture = ReadEmbeddedPicture(descriptor, path, use);
    close(descriptor);
    return picture;
}

EmbeddedPicture ReadEmbeddedPicture(int descriptor, std::string_view name, PictureUse use) {
    MediaReader media;
    const MediaReader::Result read = media.Read(descriptor, name);
    struct stat status;
    if (read == MediaReader::Result::kCannotOpen || read == MediaReader::Result::kNotRegularFile ||
        fstat(descriptor, &status) != 0) {
        return {};
    }
    const auto fileSize = static_cast<uint64_t>(status.st_size);
    EmbeddedPicture picture;
    picture.container = media.Container();
    if (read == MediaReader::Result::kRead && media.Exif().Info().orientation != 0) {
        picture.orientation = media.Exif().Info().orientation;
    }
    const bool thumbnail = use == PictureUse::kThumbnail;
    switch (picture.container) {
        case ContainerKind::kJpeg:
        case ContainerKind::kPng:
        case ContainerKind::kWebp:
            // A preview decodes the photo itself.
            if (thumbnail) picture.jpeg = ThumbnailOf(media.Exif());
            break;
        case ContainerKind::kTiff: picture.jpeg = TiffThumbnail(descriptor, fileSize); break;
        case ContainerKind::kRaf: {
            // MediaReader read the EXIF block of the RAF's JPEG, thumbnail and all.
            std::vector<uint8_t> exifThumbnail = ThumbnailOf(media.Exif());
            if (thumbnail && !exifThumbnail.empty()) {
                picture.jpeg = std::move(exifThumbnail);
            } else {
                picture.jpeg = FirstJpeg(descriptor, fileSize, {RafJpeg(descriptor, fileSize)});
                if (picture.jpeg.empty()) picture.jpeg = std::move(exifThumbnail);
            }
            break;
        }
        case ContainerKind::kCr3: {
            const Cr3Pictures pictures = FindCr3Pictures(descriptor, fileSize);
            picture.jpeg =
                thumbnail ? FirstJpeg(descriptor, fileSize, {pictures.thumbnail, pictures.preview})
                          : FirstJpeg(descriptor, fileSize, {pictures.preview, pictures.thumbnail});
            break;
        }
        case ContainerKind::kHeif:
            if (HeifTurnsItself(descriptor, fileSize)) picture.orientation = 1;
            break;
        case ContainerKind::kVideo:
        case ContainerKind::kUnknown: break;
    }
    return picture;
}

}  // namespace sorvane
