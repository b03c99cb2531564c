#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/ExifTags.h"

namespace sorvane::testing {

using namespace exif;

// Assembles an EXIF block ("Exif", two zero bytes, then a TIFF block) in either byte order.
// Directories are laid out in the order they were created, the first one at TIFF offset 8 or
// after the padding asked for;
// values longer than four bytes and thumbnails follow the last directory. Links between
// directories, loops included, are resolved when the block is built.
class ExifBlockBuilder {
public:
    class Directory {
    public:
        // ASCII text with its terminating zero.
        Directory& Text(uint16_t tag, std::string_view text);
        Directory& Short(uint16_t tag, uint16_t value);
        Directory& Long(uint16_t tag, uint32_t value);
        Directory& Rational(uint16_t tag, int32_t numerator, int32_t denominator);
        // Any format: the bytes go inline when they fit in four, elsewhere behind an offset.
        Directory& Value(uint16_t tag, uint16_t format, uint32_t count, std::string bytes);
        // An entry whose last four bytes are given as they stand (a bad offset, say).
        Directory& Raw(uint16_t tag, uint16_t format, uint32_t count, uint32_t field);
        // Thumbnail offset and length tags pointing at these bytes.
        Directory& Thumbnail(std::string bytes);
        // A new sub-directory, linked from an entry with this tag.
        Directory& SubDirectory(uint16_t tag);
        // A new directory linked as the next one after this.
        Directory& Next();
        // Points this directory's next link at an existing directory.
        void LinkTo(const Directory& next);

    private:
        friend class ExifBlockBuilder;
        enum class Kind { kBytes, kRaw, kDirectoryLink, kBlobOffset };
        struct Entry {
            uint16_t tag;
            uint16_t format;
            uint32_t count;
            Kind kind;
            std::string bytes;                  // kBytes: the value; kBlobOffset: the blob
            uint32_t field = 0;                 // kRaw
            const Directory* target = nullptr;  // kDirectoryLink
        };
        explicit Directory(ExifBlockBuilder& builder) : builder_(builder) {}

        ExifBlockBuilder& builder_;
        std::vector<Entry> entries_;
        const Directory* next_ = nullptr;
    };

    explicit ExifBlockBuilder(bool bigEndian);
    ExifBlockBuilder(const ExifBlockBuilder&) = delete;
    ExifBlockBuilder& operator=(const ExifBlockBuilder&) = delete;

    // The first directory (IFD0).
    Directory& Root() { return directories_.front(); }
    // Zero bytes between the header and the first directory, as some writers leave.
    void PadBeforeFirstDirectory(uint32_t bytes) { padding_ = bytes; }
    // The whole block, starting with "Exif".
    std::string Build() const;
    // The TIFF block alone, as other containers than JPEG hold it.
    std::string BuildTiff() const;
    // Its two parts on either side of the padding: the 8-byte header, and the directories with
    // their values.
    std::string BuildTiffHeader() const;
    std::string BuildDirectories() const;

    // Numbers in the block's byte order, for Value().
    std::string U16(uint16_t value) const;
    std::string U32(uint32_t value) const;
    std::string Float(float value) const;
    std::string Double(double value) const;

private:
    std::string Bytes(uint64_t value, int count) const;

    bool bigEndian_;
    uint32_t padding_ = 0;
    std::deque<Directory> directories_;
};

// Writes a 32-bit number into bytes at a position, in the given byte order.
void Put32(std::string& bytes, size_t position, uint32_t value, bool bigEndian);

// One JPEG marker section: 0xFF, the marker code, the length field and the payload.
std::string Section(uint8_t markerCode, std::string_view payload);
// The start-of-image marker, and a start-of-scan section that ends a head.
std::string StartOfImage();
std::string StartOfScan();

}  // namespace sorvane::testing
