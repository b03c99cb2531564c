#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "metadata/ContainerKind.h"
#include "metadata/ExifPayload.h"
#include "metadata/ExifReader.h"

namespace sorvane {

class FileWindow;

// Reads the capture time and camera values of one photo or video file of any supported
// format into an ExifReader, whose getters then serve as they do for a JPG: DateTimeText holds
// "YYYY:MM:DD HH:MM:SS" when the file names its capture time. A file named as a JPG is read by
// ReadJpegSections, as a JPG always is; every other file by the reader its first bytes call for,
// whatever its name. At most about 1 MiB of a file's head is read, whatever the file claims.
// One object serves one file and shares nothing, so each thread can read with its own.
class MediaReader {
public:
    enum class Result {
        kRead,            // the head was read; the getters tell what it holds (maybe nothing)
        kUnreadable,      // unknown, damaged or cut short: use no value of it
        kCannotOpen,      // OpenError() tells why
        kNotRegularFile,  // a folder, a named pipe, a device: never read
    };

    MediaReader() = default;
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // Opens the file without blocking (a named pipe neither blocks nor is read) and reads it.
    Result Read(const std::string& path);
    // Reads a file the caller opened and keeps; name decides only whether it is a JPG. The
    // descriptor's file position does not move.
    Result Read(int descriptor, std::string_view name);
    // As above, for a caller that took the descriptor's status when it opened it: one system
    // call less for each file.
    Result Read(int descriptor, const struct stat& status, std::string_view name);

    const ExifReader& Exif() const { return exif_; }
    // The kind the file's content showed; kUnknown before a read or for an unknown format.
    ContainerKind Container() const { return container_; }
    int OpenError() const { return openError_; }
    // Bytes read from the file.
    uint64_t BytesRead() const { return bytesRead_; }
    // The file's last-write time, in seconds since 1970, once Read has looked at the file.
    int64_t LastWriteTime() const { return lastWriteTime_; }

private:
    Result ReadJpeg(int descriptor, uint64_t offset);
    Result ReadByContent(int descriptor, uint64_t size);
    Result ReadContainer(int descriptor, FileWindow& file);
    Result ReadTiffBlocks(ExifSearch search);
    Result ReadVideo(FileWindow& file);
    Result ReadRaf(int descriptor, FileWindow& file);

    ExifReader exif_;
    TiffBlocks blocks_;  // held for the thumbnail location, which may point into them
    ContainerKind container_ = ContainerKind::kUnknown;
    int openError_ = 0;
    uint64_t bytesRead_ = 0;
    int64_t lastWriteTime_ = 0;
};

}  // namespace sorvane
