#include "metadata/MediaReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>

#include "metadata/Cr3Exif.h"
#include "metadata/FileWindow.h"
#include "metadata/HeadStream.h"
#include "metadata/HeifExif.h"
#include "metadata/PngExif.h"
#include "metadata/RafJpeg.h"
#include "metadata/VideoTags.h"
#include "metadata/WebpExif.h"

namespace sorvane {
namespace {

// A JPEG head is read into a buffer that holds any one of its sections (a length has 16 bits),
// so that a section is read with at most one call.
constexpr size_t kJpegBufferBytes = 64 * 1024 + 4 * 1024;

// One such buffer for each thread that reads, rather than one allocation per file.
std::span<uint8_t> JpegBuffer() {
    thread_local const std::unique_ptr<uint8_t[]> buffer =
        std::make_unique_for_overwrite<uint8_t[]>(kJpegBufferBytes);
    return {buffer.get(), kJpegBufferBytes};
}

// Copies a text as the EXIF rules copy one: up to its first zero byte, at most the field's size.
template <size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const size_t length = std::min(text.find('\0'), N - 1);
    text.copy(field, length);
    field[length] = '\0';
}

}  // namespace

MediaReader::Result MediaReader::Read(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        openError_ = errno;
        return Result::kCannotOpen;
    }
    const Result result = Read(descriptor, path);
    close(descriptor);
    return result;
}

MediaReader::Result MediaReader::Read(int descriptor, std::string_view name) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        openError_ = errno;
        return Result::kCannotOpen;
    }
    return Read(descriptor, status, name);
}

MediaReader::Result MediaReader::Read(int descriptor, const struct stat& status,
                                      std::string_view name) {
    lastWriteTime_ = static_cast<int64_t>(status.st_mtim.tv_sec);
    if (!S_ISREG(status.st_mode)) return Result::kNotRegularFile;
    if (ContainerKindOfName(name) == ContainerKind::kJpeg) {
        container_ = ContainerKind::kJpeg;
        return ReadJpeg(descriptor, 0);
    }
    return ReadByContent(descriptor, static_cast<uint64_t>(status.st_size));
}

MediaReader::Result MediaReader::ReadJpeg(int descriptor, uint64_t offset) {
    HeadStream head(descriptor, offset, JpegBuffer());
    const bool read = exif_.ReadJpegSections(head);
    bytesRead_ += head.BytesRead();
    return read ? Result::kRead : Result::kUnreadable;
}

MediaReader::Result MediaReader::ReadByContent(int descriptor, uint64_t size) {
    FileWindow file(descriptor, size);
    const auto headSize = static_cast<size_t>(std::min<uint64_t>(size, kContainerHeadBytes));
    const uint8_t* head = file.Bytes(0, headSize);
    container_ = head == nullptr ? ContainerKind::kUnknown : ContainerKindOfHead(head, headSize);
    const Result result = ReadContainer(descriptor, file);
    bytesRead_ += file.BytesRead();
    return result;
}

MediaReader::Result MediaReader::ReadContainer(int descriptor, FileWindow& file) {
    switch (container_) {
        case ContainerKind::kJpeg: return ReadJpeg(descriptor, 0);
        case ContainerKind::kTiff:
            exif_.Info().hasExif = exif_.ParseTiffFile(file);
            return Result::kRead;
        case ContainerKind::kHeif: return ReadTiffBlocks(FindHeifExif(file, blocks_));
        case ContainerKind::kCr3: return ReadTiffBlocks(FindCr3Exif(file, blocks_));
        case ContainerKind::kPng: return ReadTiffBlocks(FindPngExif(file, blocks_));
        case ContainerKind::kWebp: return ReadTiffBlocks(FindWebpExif(file, blocks_));
        case ContainerKind::kRaf: return ReadRaf(descriptor, file);
        case ContainerKind::kVideo: return ReadVideo(file);
        case ContainerKind::kUnknown: break;
    }
    return Result::kUnreadable;
}

// As with a JPG's EXIF sections, a block the parser turns down leaves the file readable and
// hasExif telling the last block's result.
MediaReader::Result MediaReader::ReadTiffBlocks(ExifSearch search) {
    if (search == ExifSearch::kDamaged) return Result::kUnreadable;
    for (const TiffBlock& block : blocks_) {
        exif_.Info().hasExif =
            exif_.ParseTiffBlock(block.data(), static_cast<uint32_t>(block.size()));
    }
    return Result::kRead;
}

MediaReader::Result MediaReader::ReadVideo(FileWindow& file) {
    VideoTags tags;
    if (!ReadVideoTags(file, tags)) return Result::kUnreadable;
    PhotoInfo& info = exif_.Info();
    CopyText(info.dateTimeOriginal, tags.dateTime);
    CopyText(info.make, tags.make);
    CopyText(info.model, tags.model);
    return Result::kRead;
}

MediaReader::Result MediaReader::ReadRaf(int descriptor, FileWindow& file) {
    const std::optional<uint64_t> jpeg = FindRafJpeg(file);
    if (!jpeg || *jpeg > static_cast<uint64_t>(INT64_MAX)) return Result::kUnreadable;
    return ReadJpeg(descriptor, *jpeg);
}

}  // namespace sorvane
