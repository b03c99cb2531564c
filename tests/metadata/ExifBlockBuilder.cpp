/*
 * Builds EXIF and bare TIFF blocks for tests. Directory objects only record their entries, and
 * Build turns them into bytes afterwards. The builder owns every directory in a deque, so the
 * references its methods return and the pointers that links keep stay valid as more directories
 * are added. BuildDirectories works in two passes: it first gives an offset to each directory, in
 * creation order, and then to each out-of-line value; it then writes the entries with those
 * offsets filled in and appends the values after the last directory. Every number passes through
 * Bytes in the byte order chosen at construction.
 */
#include "tests/metadata/ExifBlockBuilder.h"

#include <cstring>
#include <map>

namespace sorvane::testing {
namespace {

// The TIFF header's size: two byte-order bytes, the two-byte magic 42 and the four-byte first
// offset.
constexpr uint32_t kFirstDirectoryOffset = 8;

}  // namespace

using Directory = ExifBlockBuilder::Directory;

// The count includes the zero: "Canon" makes 6 bytes, so it lands out of line.
Directory& Directory::Text(uint16_t tag, std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\0');
    return Value(tag, kAscii, static_cast<uint32_t>(bytes.size()), bytes);
}

// Two bytes, padded to four after them, so in either byte order the value sits at the start of the
// field.
Directory& Directory::Short(uint16_t tag, uint16_t value) {
    return Value(tag, kShort, 1, builder_.U16(value));
}

Directory& Directory::Long(uint16_t tag, uint32_t value) {
    return Value(tag, kLong, 1, builder_.U32(value));
}

// Each half is written as its two's-complement bits. At 8 bytes, a rational always goes out of
// line.
Directory& Directory::Rational(uint16_t tag, int32_t numerator, int32_t denominator) {
    return Value(tag, kRational, 1,
                 builder_.U32(static_cast<uint32_t>(numerator)) +
                     builder_.U32(static_cast<uint32_t>(denominator)));
}

// The count is stored as given and never derived from the bytes, so the two may disagree.
Directory& Directory::Value(uint16_t tag, uint16_t format, uint32_t count, std::string bytes) {
    entries_.push_back({tag, format, count, Kind::kBytes, std::move(bytes)});
    return *this;
}

// The value field is written as given, with no data behind it.
Directory& Directory::Raw(uint16_t tag, uint16_t format, uint32_t count, uint32_t field) {
    Entry entry{tag, format, count, Kind::kRaw, {}};
    entry.field = field;
    entries_.push_back(entry);
    return *this;
}

// The offset entry points at the blob's place in the data area; the length entry follows it in the
// same directory.
Directory& Directory::Thumbnail(std::string bytes) {
    const auto length = static_cast<uint32_t>(bytes.size());
    entries_.push_back({kThumbnailOffset, kLong, 1, Kind::kBlobOffset, std::move(bytes)});
    return Long(kThumbnailLength, length);
}

// The child is appended to the builder's list, so it is laid out after every directory made before
// it. The returned reference lets calls chain on the child.
Directory& Directory::SubDirectory(uint16_t tag) {
    builder_.directories_.push_back(Directory(builder_));
    Directory& child = builder_.directories_.back();
    Entry entry{tag, kLong, 1, Kind::kDirectoryLink, {}};
    entry.target = &child;
    entries_.push_back(entry);
    return child;
}

// Replaces any earlier next link of this directory.
Directory& Directory::Next() {
    builder_.directories_.push_back(Directory(builder_));
    next_ = &builder_.directories_.back();
    return builder_.directories_.back();
}

// May point backwards or at the directory itself, which makes loops.
void Directory::LinkTo(const Directory& next) { next_ = &next; }

// Root is created first, so it is laid out first.
ExifBlockBuilder::ExifBlockBuilder(bool bigEndian) : bigEndian_(bigEndian) {
    directories_.push_back(Directory(*this));
}

// The length 6 keeps the two zero bytes that a plain literal would stop at.
std::string ExifBlockBuilder::Build() const { return std::string("Exif\0\0", 6) + BuildTiff(); }

std::string ExifBlockBuilder::BuildTiff() const {
    return BuildTiffHeader() + std::string(padding_, '\0') + BuildDirectories();
}

std::string ExifBlockBuilder::BuildTiffHeader() const {
    // With a padding of 2, the first offset is 10.
    return (bigEndian_ ? "MM" : "II") + U16(42) + U32(kFirstDirectoryOffset + padding_);
}

std::string ExifBlockBuilder::BuildDirectories() const {
    // Where every directory and every out-of-line value goes.
    std::map<const Directory*, uint32_t> directoryAt;
    const uint32_t firstDirectory = kFirstDirectoryOffset + padding_;
    uint32_t position = firstDirectory;
    for (const Directory& directory : directories_) {
        directoryAt[&directory] = position;
        // Two bytes of count, 12 per entry and the 4-byte next link: 3 entries take 42 bytes.
        position += 2 + 12 * static_cast<uint32_t>(directory.entries_.size()) + 4;
    }
    std::map<const Directory::Entry*, uint32_t> dataAt;
    for (const Directory& directory : directories_) {
        for (const Directory::Entry& entry : directory.entries_) {
            // Blobs always go out of line, byte values only when longer than four bytes; raw
            // fields and links never do.
            bool outOfLine = entry.kind == Directory::Kind::kBlobOffset ||
                             (entry.kind == Directory::Kind::kBytes && entry.bytes.size() > 4);
            if (!outOfLine) continue;
            // Assigned in the same order in which the write pass appends data, so each offset
            // matches where the bytes land.
            dataAt[&entry] = position;
            position += static_cast<uint32_t>(entry.bytes.size());
        }
    }

    std::string tiff;
    std::string data;
    for (const Directory& directory : directories_) {
        tiff += U16(static_cast<uint16_t>(directory.entries_.size()));
        for (const Directory::Entry& entry : directory.entries_) {
            tiff += U16(entry.tag) + U16(entry.format) + U32(entry.count);
            switch (entry.kind) {
                case Directory::Kind::kBytes:
                    if (entry.bytes.size() <= 4) {
                        tiff += entry.bytes + std::string(4 - entry.bytes.size(), '\0');
                    } else {
                        tiff += U32(dataAt[&entry]);
                        data += entry.bytes;
                    }
                    break;
                case Directory::Kind::kRaw: tiff += U32(entry.field); break;
                case Directory::Kind::kDirectoryLink: tiff += U32(directoryAt[entry.target]); break;
                case Directory::Kind::kBlobOffset:
                    tiff += U32(dataAt[&entry]);
                    data += entry.bytes;
                    break;
            }
        }
        // A directory without a next link ends the chain with 0.
        tiff += U32(directory.next_ ? directoryAt[directory.next_] : 0);
    }
    // Offsets count from the TIFF header, which BuildTiff puts in front.
    return tiff + data;
}

std::string ExifBlockBuilder::U16(uint16_t value) const { return Bytes(value, 2); }
std::string ExifBlockBuilder::U32(uint32_t value) const { return Bytes(value, 4); }

std::string ExifBlockBuilder::Float(float value) const {
    uint32_t bits;
    // memcpy takes the bit pattern without breaking aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes(bits, 4);
}

std::string ExifBlockBuilder::Double(double value) const {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes(bits, 8);
}

// Takes bytes from the low end, placing them from the front for little-endian and from the back
// for big-endian: 0x0102 in 2 bytes gives 01 02 big-endian and 02 01 little-endian.
std::string ExifBlockBuilder::Bytes(uint64_t value, int count) const {
    std::string bytes(count, '\0');
    for (int i = 0; i < count; ++i) {
        auto byte = static_cast<char>(value >> (8 * i) & 0xFF);
        bytes[bigEndian_ ? count - 1 - i : i] = byte;
    }
    return bytes;
}

// Overwrites four bytes in place; position + 4 must not pass the string's end.
void Put32(std::string& bytes, size_t position, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        auto byte = static_cast<char>(value >> (8 * i) & 0xFF);
        bytes[position + (bigEndian ? 3 - i : i)] = byte;
    }
}

// The length field counts its own two bytes and the payload, but not the marker: an empty payload
// gives FF, the code, 00 02.
std::string Section(uint8_t markerCode, std::string_view payload) {
    const size_t length = payload.size() + 2;
    std::string section{'\xFF', static_cast<char>(markerCode), static_cast<char>(length >> 8),
                        static_cast<char>(length & 0xFF)};
    return section + std::string(payload);
}

std::string StartOfImage() { return "\xFF\xD8"; }

// With its empty payload the section is FF DA 00 02.
std::string StartOfScan() { return Section(0xDA, ""); }

}  // namespace sorvane::testing
