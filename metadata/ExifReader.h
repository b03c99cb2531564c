#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/PhotoInfo.h"

namespace sorvane {

// Reads one JPG file: walks the marker sections of its head up to the start of scan, parses the
// EXIF block, and yields the photo's values as texts. Failures are recorded in LastError for no
// one to show; only too much padding and an image without a scan print a diagnostic line on
// standard output. One reader serves one file.
class ExifReader {
public:
    static constexpr int kSectionSlots = 20;

    ExifReader();
    ~ExifReader();
    ExifReader(const ExifReader&) = delete;
    ExifReader& operator=(const ExifReader&) = delete;

    // Section walk. The caller opened the stream ("rb") and closes it.
    bool ReadJpegSections(std::FILE* file);
    // True when text occurs in the first 1024 bytes, starting at one of the positions 0 to 1015.
    bool HeadContains(std::FILE* file, std::string_view text);
    const std::string& LastError() const { return lastError_; }

    // EXIF block parsing (the payload of an APP1 "Exif" section).
    bool ParseExifBlock(const uint8_t* block, uint32_t size);

    // Text getters over the photo record.
    std::string DateTimeText() const;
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
        std::unique_ptr<uint8_t[]> data;
    };
    struct TagValue;
    struct DirectoryThumbnail;

    bool ReadMarkerCode(std::FILE* file, int& markerCode);
    bool ReadSectionBytes(std::FILE* file, JpegSection& section);
    void RecordFrame(const JpegSection& section);
    void DiscardLastSection();

    bool ParseDirectory(uint32_t directoryOffset, const uint8_t* tiffStart, uint32_t tiffLength);
    void StoreTag(uint16_t tag, const TagValue& value, DirectoryThumbnail& thumbnail);
    double ConvertValue(const uint8_t* location, uint32_t format) const;

    std::unique_ptr<PhotoInfo> info_;
    std::string lastError_;
    int32_t maxPixelDimension_ = 0;
    bool bigEndian_ = false;
    JpegSection sections_[kSectionSlots];
    int sectionCount_ = 0;
    // Directories of the current EXIF block already read, by TIFF offset: a link back to one of
    // them would otherwise recurse without end.
    std::vector<bool> directoriesRead_;
};

}  // namespace sorvane
