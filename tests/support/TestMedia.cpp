/*
 * Builds TIFF, PNG and MP4 test files in memory. The TIFF and PNG forms reuse the EXIF TIFF block
 * from TestJpeg, while the MP4 carries only a creation time in its movie header. All numbers here
 * are written big-endian by BigEndian. PNG chunks end with a CRC over their type and data, and MP4
 * boxes start with a size that includes their 8-byte head.
 */
#include "tests/support/TestMedia.h"

#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// QuickTime counts seconds from 1904-01-01.
constexpr int64_t kSeconds1904To1970 = 2082844800;

std::string BigEndian(uint64_t value, int count) {
    std::string bytes(count, '\0');
    // Keeps only the low count bytes, most significant first: BigEndian(0x10000, 4) gives 00 01 00
    // 00.
    for (int i = 0; i < count; ++i) bytes[count - 1 - i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is folded in only then, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

std::string PngChunk(const std::string& type, const std::string& data) {
    // The length counts only the data, while the CRC covers the type as well.
    return BigEndian(data.size(), 4) + type + data + BigEndian(Crc32(type + data), 4);
}

std::string Box(const std::string& type, const std::string& payload) {
    return BigEndian(8 + payload.size(), 4) + type + payload;
}

// Version 0: 32-bit times, a time scale of 1000, no duration, rate 1.0, full volume, the unit
// matrix and the next track's number.
std::string MovieHeader(int64_t creationTime) {
    // Shifted from the Unix epoch to 1904 and cut to 32 bits; the same value serves as both
    // creation and modification time.
    const std::string time = BigEndian(static_cast<uint64_t>(creationTime + kSeconds1904To1970), 4);
    const std::string matrix = BigEndian(0x10000, 4) + std::string(12, '\0') +
                               BigEndian(0x10000, 4) + std::string(12, '\0') +
                               BigEndian(0x40000000, 4);
    return Box("mvhd", std::string(4, '\0') + time + time + BigEndian(1000, 4) + BigEndian(0, 4) +
                           BigEndian(0x10000, 4) + BigEndian(0x100, 2) + std::string(10, '\0') +
                           matrix + std::string(24, '\0') + BigEndian(2, 4));
}

}  // namespace

// The pixel bytes follow the directories and their data, so files with equal tags still differ in
// content.
std::string TiffBytes(const TestPhoto& photo) { return ExifTiffBytes(photo) + photo.pixels; }

std::string PngBytes(const TestPhoto& photo) {
    // 1 x 1 pixel, 8-bit grey.
    const std::string header = BigEndian(1, 4) + BigEndian(1, 4) + std::string("\x08\0\0\0\0", 5);
    return "\x89PNG\r\n\x1A\n" + PngChunk("IHDR", header) + PngChunk("eXIf", ExifTiffBytes(photo)) +
           PngChunk("IDAT", photo.pixels) + PngChunk("IEND", "");
}

std::string Mp4Bytes(int64_t creationTime, const std::string& media) {
    return Box("ftyp", "isom" + BigEndian(0x200, 4) + "isomiso2mp41") + Box("mdat", media) +
           Box("moov", MovieHeader(creationTime));
}

std::string HeicFixturePath() { return SourceDir() + "/tests/metadata/fixtures/photo.heic"; }

}  // namespace sorvane::testing
