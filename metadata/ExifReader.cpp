// The file-level half of ExifReader: the walk over the marker sections of a JPEG head, and the
// search of a file's first kilobyte.
#include "metadata/ExifReader.h"

#include <cstring>
#include <new>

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

bool ExifReader::ReadJpegSections(std::FILE* file) { return ReadJpegSectionsAt(file, 0); }

bool ExifReader::ReadJpegSectionsAt(std::FILE* file, long offset) {
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    if (std::getc(file) != kFill) return false;
    if (std::getc(file) != kStartOfImage) return false;
    while (true) {
        if (sectionCount_ >= kSectionSlots) {
            lastError_ = "Too many sections in jpg file";
            return false;
        }
        JpegSection& section = sections_[sectionCount_];
        if (!ReadMarkerCode(file, section.markerCode)) return false;
        if (!ReadSectionBytes(file, section)) return false;
        ++sectionCount_;
        switch (section.markerCode) {
            case kStartOfScan: return true;
            case kEndOfImage: std::puts("No image in jpeg!"); return false;
            case kApp0: DiscardLastSection(); break;
            case kApp1:
                if (StartsWithExif(section.data.get(), section.length)) {
                    info_->hasExif = ParseExifBlock(section.data.get() + 2, section.length - 2);
                } else {
                    DiscardLastSection();
                }
                break;
            default:
                if (IsStartOfFrame(section.markerCode)) RecordFrame(section);
                break;
        }
    }
}

// The first byte that is not 0xFF; the end of the file reads as -1, which the length read then
// refuses.
bool ExifReader::ReadMarkerCode(std::FILE* file, int& markerCode) {
    for (int fillBytes = 0;; ++fillBytes) {
        int byte = std::getc(file);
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
// bytes in front, as the EXIF parser expects its block right after them.
bool ExifReader::ReadSectionBytes(std::FILE* file, JpegSection& section) {
    int high = std::getc(file);
    int low = std::getc(file);
    if (high == EOF || low == EOF || high * 256 + low < 2) {
        lastError_ = "invalid marker";
        return false;
    }
    section.length = static_cast<uint32_t>(high * 256 + low);
    uint8_t* bytes = new (std::nothrow) uint8_t[section.length];
    if (bytes == nullptr) {
        lastError_ = "Could not allocate memory";
        return false;
    }
    bytes[0] = static_cast<uint8_t>(high);
    bytes[1] = static_cast<uint8_t>(low);
    section.data.reset(bytes);
    const size_t rest = section.length - 2;
    if (std::fread(bytes + 2, 1, rest, file) != rest) {
        lastError_ = "Premature end of file?";
        return false;
    }
    return true;
}

// Frame sizes are big-endian whatever the EXIF byte order. A section too short to hold them
// records nothing.
void ExifReader::RecordFrame(const JpegSection& section) {
    if (section.length < kFrameBytesNeeded) return;
    const uint8_t* bytes = section.data.get();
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
    std::fread(window, 1, sizeof window, file);
    size_t found = std::string_view(window, sizeof window).find(text);
    return found != std::string_view::npos && found <= kLastHeadStart;
}

}  // namespace sorvane
