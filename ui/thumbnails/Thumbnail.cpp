/*
 * Makes one file's thumbnail on the calling thread. The file is opened without blocking and
 * accepted only if it is a regular file; then its embedded picture, container and orientation are
 * read. The embedded JPEG is tried first. Failing that, the file itself is decoded: by libheif for
 * a HEIF container, by Qt's image reader otherwise. Every decode uses the box swapped for the
 * turn, and the picture is then turned upright and converted for drawing.
 */
#include "ui/thumbnails/Thumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include "platform/UniqueFd.h"
#include "ui/thumbnails/HeifPicture.h"
#include "ui/thumbnails/PictureTurn.h"

namespace sorvane {
namespace {

// Decodes the picture a device holds, at a reduced size that fits box where it is larger.
QImage DecodeFitted(QIODevice& device, QSize box) {
    QImageReader reader(&device);
    // Qt's own auto-transform would apply the orientation a second time after Upright.
    reader.setAutoTransform(false);  // turned once, by the photo's own orientation
    // The reader refuses a picture whose decoding would need more than kMostDecodedMiB.
    reader.setAllocationLimit(kMostDecodedMiB);
    const QSize size = reader.size();
    // When the reader cannot tell the size, the picture decodes at full size.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height())) {
        // expandedTo keeps a very thin picture from getting a zero side: 10000 × 1 fitted into 256
        // × 256 rounds to 256 × 0, and becomes 256 × 1.
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

QImage DecodeEmbedded(const std::vector<uint8_t>& jpeg, QSize box) {
    // fromRawData wraps the bytes without copying them, so jpeg must outlive the buffer; it does,
    // within this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(jpeg.data()),
                                               static_cast<qsizetype>(jpeg.size()));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return DecodeFitted(buffer, box);
}

QImage DecodeFile(int descriptor, QSize box) {
    QFile file;
    // DontCloseHandle leaves the descriptor to its UniqueFd, which closes it.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    return DecodeFitted(file, box);
}

QImage DecodeHeifFile(int descriptor, PictureUse use, QSize box) {
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
        file.size() > kMostHeifFileBytes) {
        return {};
    }
    return DecodeHeifPicture(file.readAll(), use, box);
}

// A picture in the form that is drawn fastest.
QImage ForDrawing(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

}  // namespace

Thumbnail MakeThumbnail(const std::string& path, PictureUse use, QSize box) {
    const UniqueFd descriptor(
        open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (!descriptor || fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    const EmbeddedPicture embedded = ReadEmbeddedPicture(descriptor.Get(), path, use);
    // A video shows its icon, even if it carries a picture.
    if (embedded.container == ContainerKind::kVideo) return {Thumbnail::Kind::kVideo, {}};
    const QSize boxBeforeTurn = BoxBeforeTurn(box, embedded.orientation);
    QImage picture;
    if (!embedded.jpeg.empty()) picture = DecodeEmbedded(embedded.jpeg, boxBeforeTurn);
    if (picture.isNull()) {
        picture = embedded.container == ContainerKind::kHeif
                      ? DecodeHeifFile(descriptor.Get(), use, boxBeforeTurn)
                      : DecodeFile(descriptor.Get(), boxBeforeTurn);
    }
    if (picture.isNull()) return {};
    // The picture is turned only after it is fitted, which is why the box was swapped beforehand.
    return {Thumbnail::Kind::kPicture, ForDrawing(Upright(picture, embedded.orientation))};
}

}  // namespace sorvane
