// The file-level half of ExifReader: the walk over the marker sections of a JPEG head, and the
// search of a file's first kilobyte.
#include "metadata/ExifReader.h"

#include <cstring>
#include <new>
#include <vector>

#include "metadata/HeadStream.h"

namespace sorvane {
namespace {

constexpr int kFill = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kEndOfImage = 0xD9;
constexpr int kStartOfScan = 0xDA;
constexpr int kApp0 = 0xE0;
constexpr int kApp1 = 0xE1;
// The marker's own 0xFF and up to five padding bytes; a seventh 0xFF in a row is refused.
constexpr int kMostFillBytes = 6;
// A start-of-frame payload needs precision, height, width and component count.
constexpr uint32_t kFrameBytesNeeded = 8;
constexpr size_t kHeadWindow = 1024;
constexpr size_t kLastHeadStart = 1015;

bool IsStartOfFrame(int markerCode) {
    switch (markerCode) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF: return true;
        default: return false;
    }
}

bool StartsWithExif(const uint8_t* bytes, uint32_t length) {
    return length >= 6 && std::memcmp(bytes + 2, "Exif", 4) == 0;
}

}  // namespace

ExifReader::ExifReader() : info_(std::make_unique<PhotoInfo>()) {}

// The section buffers go before the record: it may point into the EXIF section.
ExifReader::~ExifReader() = default;

bool ExifReader::ReadJpegSections(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    HeadStream head(file);
    return ReadJpegSections(head);
}

bool ExifReader::ReadJpegSections(HeadStream& head) {
    if (head.Byte() != kFill) return false;
    if (head.Byte() != kStartOfImage) return false;
    while (true) {
        if (sectionCount_ >= kSectionSlots) {
            lastError_ = "Too many sections in jpg file";
            return false;
        }
        JpegSection& section = sections_[sectionCount_];
        if (!ReadMarkerCode(head, section.markerCode)) return false;
        const uint8_t* bytes = ReadSectionBytes(head, section);
        if (bytes == nullptr) return false;
        ++sectionCount_;
        switch (section.markerCode) {
            case kStartOfScan: return true;
            case kEndOfImage: std::puts("No image in jpeg!"); return false;
            case kApp0: DiscardLastSection(); break;
            case kApp1:
                if (StartsWithExif(bytes, section.length)) {
                    info_->hasExif = ParseExifBlock(bytes + 2, section.length - 2);
                } else {
                    DiscardLastSection();
                }
                break;
            default:
                if (IsStartOfFrame(section.markerCode)) RecordFrame(section, bytes);
                break;
        }
    }
}

// The first byte that is not 0xFF; the end of the file reads as -1, which the length read then
// refuses.
bool ExifReader::ReadMarkerCode(HeadStream& head, int& markerCode) {
    for (int fillBytes = 0;; ++fillBytes) {
        int byte = head.Byte();
        if (byte != kFill) {
            markerCode = byte;
            return true;
        }
        if (fillBytes == kMostFillBytes) {
            std::puts("too many padding unsigned chars");
            return false;
        }
    }
}

// Reads the length field and the rest of the section into a buffer that keeps the two length
// bytes in front, as the EXIF parser expects its block right after them; nullptr when the
// section cannot be read. Only an APP1 section gets a buffer of its own, which it keeps: the
// record points into an EXIF block. Every other section is done with once the walk passes it,
// so all of them share one buffer of the thread's, and a photo costs one allocation, not ten.
const uint8_t* ExifReader::ReadSectionBytes(HeadStream& head, JpegSection& section) {
    int high = head.Byte();
    int low = head.Byte();
    if (high == EOF || low == EOF || high * 256 + low < 2) {
        lastError_ = "invalid marker";
        return nullptr;
    }
    section.length = static_cast<uint32_t>(high * 256 + low);
    uint8_t* bytes = nullptr;
    if (section.markerCode == kApp1) {
        bytes = new (std::nothrow) uint8_t[section.length];
        section.data.reset(bytes);
    } else {
        thread_local std::vector<uint8_t> passing;  // at most 64 KiB: a length has 16 bits
        if (passing.size() < section.length) passing.resize(section.length);
        bytes = passing.data();
    }
    if (bytes == nullptr) {
        lastError_ = "Could not allocate memory";
        return nullptr;
    }
    bytes[0] = static_cast<uint8_t>(high);
    bytes[1] = static_cast<uint8_t>(low);
    const size_t rest = section.length - 2;
    if (!head.Read(bytes + 2, rest)) {
        lastError_ = "Premature end of file?";
        return nullptr;
    }
    return bytes;
}

// Frame sizes are big-endian whatever the EXIF byte order. A section too short to hold them
// records nothing.
void ExifReader::RecordFrame(const JpegSection& section, const uint8_t* bytes) {
    if (section.length < kFrameBytesNeeded) return;
    info_->imageHeight = bytes[3] * 256 + bytes[4];
    info_->imageWidth = bytes[5] * 256 + bytes[6];
    info_->isColor = bytes[7] == 3 ? 1 : 0;
    info_->frameMarker = section.markerCode;
}

void ExifReader::DiscardLastSection() {
    --sectionCount_;
    sections_[sectionCount_] = JpegSection{};
}

bool ExifReader::HeadContains(std::FILE* file, std::string_view text) {
    std::fseek(file, 0, SEEK_SET);
    char window[kHeadWindow] = {};
    fread_unlocked(window, 1, sizeof window, file);
    size_t found = std::string_view(window, sizeof window).find(text);
    return found != std::string_view::npos && found <= kLastHeadStart;
}

}  // namespace sorvane
