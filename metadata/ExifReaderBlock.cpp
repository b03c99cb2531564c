// The EXIF half of ExifReader: the TIFF header, the directory tree and the tags it keeps.
// Every read stays inside the block: offsets are checked before they are followed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

constexpr uint32_t kExifHeaderSize = 6;  // "Exif" and two zero bytes, before the TIFF block
constexpr uint32_t kTiffMagic = 42;
constexpr uint32_t kFirstDirectory = 8;
constexpr uint32_t kLastFirstDirectory = 16;
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kFormatCount = 13;
constexpr uint32_t kElementSize[kFormatCount] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
// The APEX rules use ln 2 as a single-precision constant.
constexpr float kLn2 = 0.69314718f;

enum Format : uint32_t {
    kByte = 1,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSignedByte = 6,
    kSignedShort = 8,
    kSignedLong = 9,
    kSignedRational = 10,
    kFloat = 11,
    kDouble = 12,
};

enum Tag : uint16_t {
    kMake = 0x010F,
    kModel = 0x0110,
    kOrientation = 0x0112,
    kXResolution = 0x011A,
    kYResolution = 0x011B,
    kResolutionUnit = 0x0128,
    kThumbnailOffset = 0x0201,
    kThumbnailLength = 0x0202,
    kExposureTime = 0x829A,
    kFNumber = 0x829D,
    kExposureProgram = 0x8822,
    kIsoSpeedRatings = 0x8827,
    kExifVersion = 0x9000,
    kDateTimeOriginal = 0x9003,
    kCompressedBitsPerPixel = 0x9102,
    kShutterSpeedValue = 0x9201,
    kApertureValue = 0x9202,
    kBrightnessValue = 0x9203,
    kExposureBiasValue = 0x9204,
    kMaxApertureValue = 0x9205,
    kSubjectDistance = 0x9206,
    kMeteringMode = 0x9207,
    kLightSource = 0x9208,
    kFlash = 0x9209,
    kFocalLength = 0x920A,
    kPixelXDimension = 0xA002,
    kPixelYDimension = 0xA003,
    kFocalPlaneXResolution = 0xA20E,
    kFocalPlaneYResolution = 0xA20F,
    kFocalPlaneResolutionUnit = 0xA210,
    kExifDirectory = 0x8769,
    kInteroperabilityDirectory = 0xA005,
};

uint64_t ReadUnsigned(const uint8_t* bytes, int count, bool bigEndian) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[bigEndian ? i : count - 1 - i];
    return value;
}

uint16_t Read16(const uint8_t* bytes, bool bigEndian) {
    return static_cast<uint16_t>(ReadUnsigned(bytes, 2, bigEndian));
}

uint32_t Read32(const uint8_t* bytes, bool bigEndian) {
    return static_cast<uint32_t>(ReadUnsigned(bytes, 4, bigEndian));
}

// Truncates toward zero. Values beyond the field's range stop at its limits and NaN gives 0, so
// a hostile file cannot make the conversion undefined.
template <typename Integer>
Integer ToInteger(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Integer>(value);
}

// Inches per unit of a ResolutionUnit-style value; false for the codes that mean nothing.
bool InchesPerUnit(int32_t unit, float& inches) {
    switch (unit) {
        case 1:
        case 2: inches = 1.0f; return true;
        case 3: inches = 0.3937008f; return true;
        case 4: inches = 0.03937008f; return true;
        case 5: inches = 0.00003937008f; return true;
        default: return false;
    }
}

// Cameras rate low sensitivities in a unit 200 times coarser.
int32_t IsoSpeed(double value) {
    int32_t speed = ToInteger<int32_t>(value);
    if (speed >= 50) return speed;
    return ToInteger<int32_t>(static_cast<double>(speed) * 200);
}

float ApexAperture(double value) { return static_cast<float>(std::exp(value * kLn2 * 0.5)); }

float ApexExposureTime(double value) { return static_cast<float>(1 / std::exp(value * kLn2)); }

}  // namespace

// Where one entry's value lies, and how much of the block is left from there.
struct ExifReader::TagValue {
    const uint8_t* at;
    uint32_t bytesToBlockEnd;
    uint32_t format;

    // An inline value of a wide format with a count of 0 reaches past its entry; at the very
    // end of the block there is nothing left to read.
    bool HoldsNumber() const { return kElementSize[format] <= bytesToBlockEnd; }

    void CopyText(char* field, uint32_t mostBytes) const {
        uint32_t limit = mostBytes < bytesToBlockEnd ? mostBytes : bytesToBlockEnd;
        uint32_t length = 0;
        while (length < limit && at[length] != 0) ++length;
        std::memcpy(field, at, length);
        field[length] = 0;
    }
};

// The thumbnail tags count only when both sit in the same directory.
struct ExifReader::DirectoryThumbnail {
    uint32_t offset = 0;
    uint32_t length = 0;
};

bool ExifReader::ParseExifBlock(const uint8_t* block, uint32_t size) {
    info_->flashFired = 0;
    maxPixelDimension_ = 0;
    if (size < kExifHeaderSize || std::memcmp(block, "Exif\0\0", kExifHeaderSize) != 0) {
        lastError_ = "Incorrect Exif header";
        return false;
    }
    const uint8_t* tiff = block + kExifHeaderSize;
    const uint32_t tiffLength = size - kExifHeaderSize;
    if (tiffLength >= 2 && std::memcmp(tiff, "II", 2) == 0) {
        bigEndian_ = false;
    } else if (tiffLength >= 2 && std::memcmp(tiff, "MM", 2) == 0) {
        bigEndian_ = true;
    } else {
        lastError_ = "Invalid Exif alignment marker.";
        return false;
    }
    if (tiffLength < 4 || Read16(tiff + 2, bigEndian_) != kTiffMagic) {
        lastError_ = "Invalid Exif start (1)";
        return false;
    }
    const uint32_t firstOffset = tiffLength < 8 ? 0 : Read32(tiff + 4, bigEndian_);
    if (firstOffset < kFirstDirectory || firstOffset > kLastFirstDirectory) {
        lastError_ = "Suspicious offset of first IFD value";
        return false;
    }
    // Writers that put padding before the first directory still start it right after the
    // header, so the stored offset is only checked for plausibility.
    directoriesRead_.assign(tiffLength, false);
    if (!ParseDirectory(kFirstDirectory, tiff, tiffLength)) return false;
    PhotoInfo& info = *info_;
    if (info.focalPlaneXResolution != 0) {
        info.sensorWidth = static_cast<float>(maxPixelDimension_) * info.focalPlaneUnitInches /
                           info.focalPlaneXResolution;
    }
    return true;
}

bool ExifReader::ParseDirectory(uint32_t directoryOffset, const uint8_t* tiffStart,
                                uint32_t tiffLength) {
    if (directoryOffset < tiffLength) {
        if (directoriesRead_[directoryOffset]) return true;
        directoriesRead_[directoryOffset] = true;
    }
    const uint64_t entriesStart = uint64_t{directoryOffset} + 2;
    if (entriesStart > tiffLength) {
        lastError_ = "Illegally sized directory";
        return false;
    }
    const uint32_t entryCount = Read16(tiffStart + directoryOffset, bigEndian_);
    const uint64_t entriesEnd = entriesStart + uint64_t{kEntrySize} * entryCount;
    if (entriesEnd > tiffLength) {
        lastError_ = "Illegally sized directory";
        return false;
    }

    DirectoryThumbnail thumbnail;
    for (uint32_t index = 0; index < entryCount; ++index) {
        const uint8_t* entry = tiffStart + entriesStart + uint64_t{kEntrySize} * index;
        const uint16_t tag = Read16(entry, bigEndian_);
        const uint32_t format = Read16(entry + 2, bigEndian_);
        const uint32_t count = Read32(entry + 4, bigEndian_);
        if (format >= kFormatCount) {
            lastError_ = "Illegal format code in EXIF dir";
            return false;
        }
        const uint64_t size = uint64_t{count} * kElementSize[format];
        uint32_t valueOffset = static_cast<uint32_t>(entry + 8 - tiffStart);
        if (size > 4) {
            valueOffset = Read32(entry + 8, bigEndian_);
            if (valueOffset + size > tiffLength) {
                lastError_ = "Illegal pointer offset value in EXIF.";
                return false;
            }
        }
        const TagValue value{tiffStart + valueOffset, tiffLength - valueOffset, format};
        StoreTag(tag, value, thumbnail);
        if (tag == kExifDirectory || tag == kInteroperabilityDirectory) {
            const uint32_t subdirectory = Read32(value.at, bigEndian_);
            if (subdirectory >= tiffLength) {
                lastError_ = "Illegal subdirectory link";
                return false;
            }
            ParseDirectory(subdirectory, tiffStart, tiffLength);
        }
    }

    // A directory that ends right at the block's end has no room for the link; read none.
    if (entriesEnd + 4 <= tiffLength) {
        const uint32_t next = Read32(tiffStart + entriesEnd, bigEndian_);
        if (next != 0) {
            if (next >= tiffLength) {
                lastError_ = "Illegal subdirectory link";
                return false;
            }
            ParseDirectory(next, tiffStart, tiffLength);
        }
    }

    if (thumbnail.offset != 0 && thumbnail.length != 0 &&
        uint64_t{thumbnail.offset} + thumbnail.length <= tiffLength) {
        info_->thumbnailOffset = tiffStart + thumbnail.offset;
        info_->thumbnailLength = thumbnail.length;
    }
    return true;
}

void ExifReader::StoreTag(uint16_t tag, const TagValue& value, DirectoryThumbnail& thumbnail) {
    PhotoInfo& info = *info_;
    switch (tag) {
        case kMake: value.CopyText(info.make, sizeof info.make - 1); return;
        case kModel: value.CopyText(info.model, sizeof info.model - 1); return;
        case kExifVersion: value.CopyText(info.exifVersion, sizeof info.exifVersion - 1); return;
        case kDateTimeOriginal:
            value.CopyText(info.dateTimeOriginal, sizeof info.dateTimeOriginal - 1);
            return;
        default: break;
    }
    if (!value.HoldsNumber()) return;
    const double number = ConvertValue(value.at, value.format);
    switch (tag) {
        case kOrientation:
            info.orientation = ToInteger<int32_t>(number);
            if (info.orientation < 1 || info.orientation > 8) {
                lastError_ = "Undefined rotation value";
                info.orientation = 0;
            }
            break;
        case kXResolution: info.xResolution = static_cast<float>(number); break;
        case kYResolution: info.yResolution = static_cast<float>(number); break;
        case kResolutionUnit:
            InchesPerUnit(ToInteger<int32_t>(number), info.resolutionUnitInches);
            break;
        case kThumbnailOffset: thumbnail.offset = ToInteger<uint32_t>(number); break;
        case kThumbnailLength: thumbnail.length = ToInteger<uint32_t>(number); break;
        case kExposureTime: info.exposureTime = static_cast<float>(number); break;
        case kFNumber: info.fNumber = static_cast<float>(number); break;
        case kExposureProgram: info.exposureProgram = ToInteger<int32_t>(number); break;
        case kIsoSpeedRatings: info.isoSpeed = IsoSpeed(number); break;
        case kCompressedBitsPerPixel:
            info.compressedBitsPerPixel = ToInteger<int32_t>(number);
            break;
        case kShutterSpeedValue:
            if (info.exposureTime == 0) info.exposureTime = ApexExposureTime(number);
            break;
        case kApertureValue:
        case kMaxApertureValue:
            if (info.fNumber == 0) info.fNumber = ApexAperture(number);
            break;
        case kBrightnessValue: info.brightness = static_cast<float>(number); break;
        case kExposureBiasValue: info.exposureBias = static_cast<float>(number); break;
        case kSubjectDistance: info.subjectDistance = static_cast<float>(number); break;
        case kMeteringMode: info.meteringMode = ToInteger<int32_t>(number); break;
        case kLightSource: info.lightSource = ToInteger<int32_t>(number); break;
        case kFlash: info.flashFired = (ToInteger<int32_t>(number) & 7) != 0 ? 1 : 0; break;
        case kFocalLength: info.focalLength = static_cast<float>(number); break;
        case kPixelXDimension:
        case kPixelYDimension:
            maxPixelDimension_ = std::max(maxPixelDimension_, ToInteger<int32_t>(number));
            break;
        case kFocalPlaneXResolution: info.focalPlaneXResolution = static_cast<float>(number); break;
        case kFocalPlaneYResolution: info.focalPlaneYResolution = static_cast<float>(number); break;
        case kFocalPlaneResolutionUnit:
            InchesPerUnit(ToInteger<int32_t>(number), info.focalPlaneUnitInches);
            break;
        default: break;
    }
}

double ExifReader::ConvertValue(const uint8_t* location, uint32_t format) const {
    switch (format) {
        case kByte: return location[0];
        case kShort: return Read16(location, bigEndian_);
        case kLong: return Read32(location, bigEndian_);
        case kRational:
        case kSignedRational: {
            const auto numerator = static_cast<int32_t>(Read32(location, bigEndian_));
            const auto denominator = static_cast<int32_t>(Read32(location + 4, bigEndian_));
            if (denominator == 0) return 0;
            return static_cast<double>(numerator) / denominator;
        }
        case kSignedByte: return static_cast<int8_t>(location[0]);
        case kSignedShort: return static_cast<int16_t>(Read16(location, bigEndian_));
        case kSignedLong: return static_cast<int32_t>(Read32(location, bigEndian_));
        case kFloat: {
            const uint32_t bits = Read32(location, bigEndian_);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case kDouble: {
            const uint64_t bits = ReadUnsigned(location, 8, bigEndian_);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: return 0;
    }
}

}  // namespace sorvane
