#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "metadata/ByteSource.h"
#include "metadata/PhotoInfo.h"
#include "metadata/WalkBudget.h"
#include "platform/ByteOrder.h"

namespace sorvane {

class HeadStream;

// Reads one JPG file: walks the marker sections of its head up to the start of scan, parses the
// EXIF block, and yields the photo's values as texts. The same directory walk reads the bare
// TIFF blocks that other containers hold, and TIFF-based files in place (see MediaReader).
// Failures are recorded in LastError for no one to show; only too much padding and an image
// without a scan print a diagnostic line on standard output. One reader serves one file.
class ExifReader {
public:
    static constexpr int kSectionSlots = 20;

    ExifReader();
    ~ExifReader();
    ExifReader(const ExifReader&) = delete;
    ExifReader& operator=(const ExifReader&) = delete;

    // Section walk from the start of the file. The caller opened the stream ("rb") and closes
    // it; the walk leaves it after the start of scan.
    bool ReadJpegSections(std::FILE* file);
    // The same walk over the head a stream reads (from the start of a file, or of the JPEG that
    // a RAW file holds as its preview).
    bool ReadJpegSections(HeadStream& head);
    // True when text occurs in the first 1024 bytes, starting at one of the positions 0 to 1015.
    bool HeadContains(std::FILE* file, std::string_view text);
    const std::string& LastError() const { return lastError_; }

    // EXIF block parsing (the payload of an APP1 "Exif" section).
    bool ParseExifBlock(const uint8_t* block, uint32_t size);
    // A TIFF block without the "Exif" header in front, as HEIF, CR3, PNG and WebP files hold
    // it. Like an APP1 payload, the block must outlive the reader: the thumbnail points into it.
    bool ParseTiffBlock(const uint8_t* tiff, uint32_t size);
    // A TIFF-based file (TIFF, camera RAW) read in place: offsets count from the file's first
    // byte, and the header may carry a camera maker's own magic number instead of 42.
    bool ParseTiffFile(ByteSource& file);

    // Text getters over the photo record.
    std::string DateTimeText() const;
    // The time the photo was digitised (DateTimeDigitized), as stored; empty when none.
    std::string DigitizedTimeText() const;
    std::string FNumberText() const;
    std::string FocalLengthText() const;
    std::string IsoText() const;
    std::string MakerWord(int wordNumber) const;
    std::string ModelWord(int wordNumber) const;

    PhotoInfo& Info() { return *info_; }
    const PhotoInfo& Info() const { return *info_; }

private:
    struct JpegSection {
        int markerCode = 0;
        uint32_t length = 0;
        std::unique_ptr<uint8_t[]> data;  // an APP1 section's bytes; no other section keeps its own
    };
    struct TagValue;
    struct DirectoryThumbnail;
    struct DirectoryFrame;
    // Which magic numbers a TIFF header may carry.
    enum class TiffMagic { kStandard, kStandardOrCameraMaker };
    // kFailed ends the directory at hand, kExhausted the whole walk (the budget is spent).
    enum class WalkStep { kGoOn, kFailed, kFinished, kExhausted };

    bool ReadMarkerCode(HeadStream& head, int& markerCode);
    const uint8_t* ReadSectionBytes(HeadStream& head, JpegSection& section);
    void RecordFrame(const JpegSection& section, const uint8_t* bytes);
    void DiscardLastSection();

    void StartBlock();
    bool ParseTiff(ByteSource& tiff, TiffMagic magic);
    bool FirstDirectoryFits(uint32_t offset);
    bool ParseDirectory(uint32_t directoryOffset);
    WalkStep OpenDirectory(uint32_t directoryOffset, std::vector<DirectoryFrame>& stack);
    WalkStep ContinueDirectory(std::vector<DirectoryFrame>& stack);
    WalkStep ReadEntry(DirectoryFrame& frame, std::optional<uint32_t>& subdirectory);
    // Records why an entry is passed over; the directory goes on with its next entry.
    WalkStep SkipEntry(const char* why);
    WalkStep ReadNextLink(const DirectoryFrame& frame, std::optional<uint32_t>& next);
    WalkStep ReadLink(uint64_t at, uint32_t& target);
    void RecordThumbnail(const DirectoryThumbnail& thumbnail);
    void StoreTag(uint16_t tag, const TagValue& value, DirectoryThumbnail& thumbnail);
    double NumberOf(const TagValue& value) const;
    double ConvertValue(const uint8_t* location, uint32_t format) const;

    std::unique_ptr<PhotoInfo> info_;
    std::string lastError_;
    int32_t maxPixelDimension_ = 0;
    ByteOrder byteOrder_ = ByteOrder::LittleEndian;
    // The TIFF block being parsed, and its length as TIFF offsets can reach it.
    ByteSource* tiff_ = nullptr;
    uint32_t tiffLength_ = 0;
    JpegSection sections_[kSectionSlots];
    int sectionCount_ = 0;
    // Directories of the current EXIF block already read, by TIFF offset: a link back to one of
    // them would otherwise be followed without end, and a link to one from many entries would
    // read it as often.
    std::unordered_set<uint32_t> directoriesRead_;
    // Directories and entries this reader may still read, over all the blocks of its file.
    WalkBudget walkBudget_;
};

}  // namespace sorvane
