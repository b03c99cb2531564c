// The EXIF half of ExifReader: the TIFF header, the directory tree and the tags it keeps.
// Every read stays inside the block: offsets are checked before they are followed.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

#include "metadata/ExifReader.h"
#include "metadata/ExifTags.h"
#include "metadata/MemoryBytes.h"

namespace sorvane {
namespace {

constexpr uint32_t kExifHeaderSize = 6;  // "Exif" and two zero bytes, before the TIFF block
constexpr uint32_t kTiffHeaderSize = 8;
constexpr uint16_t kTiffMagic = 42;
constexpr const char* kBeyondReadLimit = "Directory beyond the read limit";
constexpr const char* kLinkOutside = "Illegal subdirectory link";
constexpr const char* kBudgetSpent = "Too many directory entries";
constexpr uint32_t kEntrySize = 12;
// IFD0, its Exif directory and that one's interoperability directory, and a spare.
constexpr size_t kUsualDirectoryDepth = 4;
constexpr uint32_t kFormatCount = 13;
constexpr uint32_t kElementSize[kFormatCount] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
// The APEX rules use ln 2 as a single-precision constant.
constexpr float kLn2 = 0.69314718f;

using namespace exif;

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

float ApexAperture(double value) { return static_cast<float>(std::exp(value * kLn2 * 0.5)); }

float ApexExposureTime(double value) { return static_cast<float>(1 / std::exp(value * kLn2)); }

constexpr uint32_t kWidestElement = 8;

// Magic numbers of TIFF-based camera RAW files, in the header's byte order: Olympus ORF
// ("IIRO", "MMOR", "IISR") and Panasonic RW2/RWL ("IIU\0").
constexpr uint16_t kCameraMakerMagic[] = {0x4F52, 0x5253, 0x0055};

bool IsCameraMakerMagic(uint16_t magic) {
    return std::find(std::begin(kCameraMakerMagic), std::end(kCameraMakerMagic), magic) !=
           std::end(kCameraMakerMagic);
}

}  // namespace

// Where one entry's value lies, and how much of the block is left from there. Its bytes are
// fetched only when a tag's rule reads them, so the values of skipped tags are never read
// from a file.
struct ExifReader::TagValue {
    ByteSource* tiff;
    uint32_t offset;
    uint32_t bytesToBlockEnd;
    uint32_t format;

    // An inline value of a wide format with a count of 0 reaches past its entry; at the very
    // end of the block there is nothing left to read.
    bool HoldsNumber() const { return kElementSize[format] <= bytesToBlockEnd; }

    // The value's first bytes, at most count of them and never past the block's end.
    const uint8_t* Fetch(uint32_t count) const {
        return tiff->Bytes(offset, std::min(count, bytesToBlockEnd));
    }

    // A value that cannot be fetched (past a file's read limit) leaves the field as it was.
    void CopyText(char* field, uint32_t mostBytes) const {
        const uint32_t limit = std::min(mostBytes, bytesToBlockEnd);
        const uint8_t* at = Fetch(limit);
        if (at == nullptr) return;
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

// One directory of the walk: where it lies, how far its entries are read, and its thumbnail.
struct ExifReader::DirectoryFrame {
    uint32_t offset;
    uint32_t entryCount;
    uint32_t nextEntry = 0;
    bool linkRead = false;
    DirectoryThumbnail thumbnail;
};

bool ExifReader::ParseExifBlock(const uint8_t* block, uint32_t size) {
    StartBlock();
    if (size < kExifHeaderSize || std::memcmp(block, "Exif\0\0", kExifHeaderSize) != 0) {
        lastError_ = "Incorrect Exif header";
        return false;
    }
    MemoryBytes tiff(block + kExifHeaderSize, size - kExifHeaderSize);
    return ParseTiff(tiff, TiffMagic::kStandard);
}

bool ExifReader::ParseTiffBlock(const uint8_t* tiff, uint32_t size) {
    StartBlock();
    MemoryBytes bytes(tiff, size);
    return ParseTiff(bytes, TiffMagic::kStandard);
}

bool ExifReader::ParseTiffFile(ByteSource& file) {
    StartBlock();
    return ParseTiff(file, TiffMagic::kStandardOrCameraMaker);
}

void ExifReader::StartBlock() {
    info_->flashFired = 0;
    maxPixelDimension_ = 0;
}

bool ExifReader::ParseTiff(ByteSource& tiff, TiffMagic magic) {
    // Offsets are 32-bit: of a larger file only the first 4 GiB can be reached.
    tiffLength_ = static_cast<uint32_t>(
        std::min<uint64_t>(tiff.Size(), std::numeric_limits<uint32_t>::max()));
    const uint8_t* header = tiff.Bytes(0, std::min<uint32_t>(tiffLength_, kTiffHeaderSize));
    if (header == nullptr) {  // a file window that could not be read there
        lastError_ = kBeyondReadLimit;
        return false;
    }
    if (tiffLength_ >= 2 && std::memcmp(header, "II", 2) == 0) {
        byteOrder_ = ByteOrder::LittleEndian;
    } else if (tiffLength_ >= 2 && std::memcmp(header, "MM", 2) == 0) {
        byteOrder_ = ByteOrder::BigEndian;
    } else {
        lastError_ = "Invalid Exif alignment marker.";
        return false;
    }
    const uint16_t magicNumber = tiffLength_ < 4 ? 0 : Read16(header + 2, byteOrder_);
    if (magicNumber != kTiffMagic &&
        !(magic == TiffMagic::kStandardOrCameraMaker && IsCameraMakerMagic(magicNumber))) {
        lastError_ = "Invalid Exif start (1)";
        return false;
    }
    tiff_ = &tiff;
    const uint32_t firstOffset = tiffLength_ < kTiffHeaderSize ? 0 : Read32(header + 4, byteOrder_);
    const bool parsed = FirstDirectoryFits(firstOffset) && ParseDirectory(firstOffset);
    tiff_ = nullptr;
    if (!parsed) return false;
    PhotoInfo& info = *info_;
    if (info.focalPlaneXResolution != 0) {
        info.sensorWidth = static_cast<float>(maxPixelDimension_) * info.focalPlaneUnitInches /
                           info.focalPlaneXResolution;
    }
    return true;
}

// Writers store the first directory wherever they like: right after the header, after some
// padding, or at the end of a TIFF file. Only an offset whose directory does not lie wholly
// inside the block is refused.
bool ExifReader::FirstDirectoryFits(uint32_t offset) {
    const uint64_t entriesStart = uint64_t{offset} + 2;
    const uint8_t* count = entriesStart <= tiffLength_ ? tiff_->Bytes(offset, 2) : nullptr;
    if (tiffLength_ < kTiffHeaderSize || count == nullptr ||
        entriesStart + uint64_t{kEntrySize} * Read16(count, byteOrder_) > tiffLength_) {
        lastError_ = "Suspicious offset of first IFD value";
        return false;
    }
    return true;
}

// Reads the directory at directoryOffset and, depth first, every directory it links to, in the
// order of a recursive walk. The directories being read wait on a stack of the walk's own, so
// that a long chain of them cannot exhaust the thread's stack. A failure inside a linked
// directory leaves its text in LastError; the result is that of this directory alone, unless
// the walk's budget ran out, which ends it all.
bool ExifReader::ParseDirectory(uint32_t directoryOffset) {
    directoriesRead_.clear();
    std::vector<DirectoryFrame> stack;
    stack.reserve(kUsualDirectoryDepth);  // one allocation, not one for each level
    WalkStep step = OpenDirectory(directoryOffset, stack);
    while (step == WalkStep::kGoOn) {
        step = ContinueDirectory(stack);
        if (step == WalkStep::kGoOn || step == WalkStep::kExhausted) continue;
        stack.pop_back();
        if (!stack.empty()) step = WalkStep::kGoOn;
    }
    return step == WalkStep::kFinished;
}

// Checks a directory's size and puts it on the stack; a directory read before, or one that
// cannot be read, ends at once.
ExifReader::WalkStep ExifReader::OpenDirectory(uint32_t directoryOffset,
                                               std::vector<DirectoryFrame>& stack) {
    if (directoriesRead_.count(directoryOffset) != 0) return WalkStep::kFinished;
    if (!walkBudget_.Take()) {
        lastError_ = kBudgetSpent;
        return WalkStep::kExhausted;
    }
    directoriesRead_.insert(directoryOffset);
    const uint64_t entriesStart = uint64_t{directoryOffset} + 2;
    if (entriesStart > tiffLength_) {
        lastError_ = "Illegally sized directory";
        return WalkStep::kFailed;
    }
    const uint8_t* count = tiff_->Bytes(directoryOffset, 2);
    if (count == nullptr) {
        lastError_ = kBeyondReadLimit;
        return WalkStep::kFailed;
    }
    const uint32_t entryCount = Read16(count, byteOrder_);
    if (entriesStart + uint64_t{kEntrySize} * entryCount > tiffLength_) {
        lastError_ = "Illegally sized directory";
        return WalkStep::kFailed;
    }
    stack.push_back({directoryOffset, entryCount, 0, false, {}});
    return WalkStep::kGoOn;
}

// One step of the directory on top of the stack: its next entry, then its link to the next
// directory, then its end. A directory a step links to goes on the stack above it.
ExifReader::WalkStep ExifReader::ContinueDirectory(std::vector<DirectoryFrame>& stack) {
    DirectoryFrame& frame = stack.back();
    std::optional<uint32_t> linked;
    WalkStep step;
    if (frame.nextEntry < frame.entryCount) {
        step = ReadEntry(frame, linked);
    } else if (!frame.linkRead) {
        frame.linkRead = true;
        step = ReadNextLink(frame, linked);
    } else {
        RecordThumbnail(frame.thumbnail);
        return WalkStep::kFinished;
    }
    // The linked directory's own result does not matter to this one; a spent budget does.
    if (step == WalkStep::kGoOn && linked &&
        OpenDirectory(*linked, stack) == WalkStep::kExhausted) {
        return WalkStep::kExhausted;
    }
    return step;
}

// A damaged entry (a format no standard has, a value or a sub-directory outside the block) is
// passed over; the entries after it are read as usual.
ExifReader::WalkStep ExifReader::ReadEntry(DirectoryFrame& frame,
                                           std::optional<uint32_t>& subdirectory) {
    if (!walkBudget_.Take()) {
        lastError_ = kBudgetSpent;
        return WalkStep::kExhausted;
    }
    const uint32_t entryOffset = frame.offset + 2 + kEntrySize * frame.nextEntry++;
    const uint8_t* entry = tiff_->Bytes(entryOffset, kEntrySize);
    if (entry == nullptr) {
        lastError_ = kBeyondReadLimit;
        return WalkStep::kFailed;
    }
    const uint16_t tag = Read16(entry, byteOrder_);
    const uint32_t format = Read16(entry + 2, byteOrder_);
    const uint32_t count = Read32(entry + 4, byteOrder_);
    if (format >= kFormatCount) return SkipEntry("Illegal format code in EXIF dir");
    const uint64_t size = uint64_t{count} * kElementSize[format];
    uint32_t valueOffset = entryOffset + 8;
    if (size > 4) {
        valueOffset = Read32(entry + 8, byteOrder_);
        if (valueOffset + size > tiffLength_)
            return SkipEntry("Illegal pointer offset value in EXIF.");
    }
    const TagValue value{tiff_, valueOffset, tiffLength_ - valueOffset, format};
    StoreTag(tag, value, frame.thumbnail);
    if (tag != kExifDirectory && tag != kInteroperabilityDirectory) return WalkStep::kGoOn;
    // Inline or not, the value has at least four bytes inside the block. Even a link to 0 is
    // followed: only the next-directory link uses 0 for none.
    uint32_t target = 0;
    const WalkStep step = ReadLink(valueOffset, target);
    if (step != WalkStep::kGoOn) return step;
    if (target >= tiffLength_) return SkipEntry(kLinkOutside);
    subdirectory = target;
    return WalkStep::kGoOn;
}

ExifReader::WalkStep ExifReader::SkipEntry(const char* why) {
    lastError_ = why;
    return WalkStep::kGoOn;
}

// A directory that ends right at the block's end has no room for the link; read none. A link
// that points outside the block fails the directory.
ExifReader::WalkStep ExifReader::ReadNextLink(const DirectoryFrame& frame,
                                              std::optional<uint32_t>& next) {
    const uint64_t entriesEnd =
        uint64_t{frame.offset} + 2 + uint64_t{kEntrySize} * frame.entryCount;
    if (entriesEnd + 4 > tiffLength_) return WalkStep::kGoOn;
    uint32_t target = 0;
    const WalkStep step = ReadLink(entriesEnd, target);
    if (step != WalkStep::kGoOn || target == 0) return step;
    if (target >= tiffLength_) {
        lastError_ = kLinkOutside;
        return WalkStep::kFailed;
    }
    next = target;
    return WalkStep::kGoOn;
}

// The four bytes of a link to another directory.
ExifReader::WalkStep ExifReader::ReadLink(uint64_t at, uint32_t& target) {
    const uint8_t* link = tiff_->Bytes(at, 4);
    if (link == nullptr) {
        lastError_ = kBeyondReadLimit;
        return WalkStep::kFailed;
    }
    target = Read32(link, byteOrder_);
    return WalkStep::kGoOn;
}

// Only a block held in memory can be pointed into; a file read in place records no thumbnail.
void ExifReader::RecordThumbnail(const DirectoryThumbnail& thumbnail) {
    if (thumbnail.offset == 0 || thumbnail.length == 0 ||
        uint64_t{thumbnail.offset} + thumbnail.length > tiffLength_) {
        return;
    }
    const uint8_t* at = tiff_->LastingBytes(thumbnail.offset, thumbnail.length);
    if (at == nullptr) return;
    info_->thumbnailOffset = at;
    info_->thumbnailLength = thumbnail.length;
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
        case kDateTimeDigitized:
            value.CopyText(info.dateTimeDigitized, sizeof info.dateTimeDigitized - 1);
            return;
        default: break;
    }
    if (!value.HoldsNumber()) return;
    // Converted only where a rule below reads it.
    const auto number = [this, &value] { return NumberOf(value); };
    switch (tag) {
        case kOrientation:
            info.orientation = ToInteger<int32_t>(number());
            if (info.orientation < 1 || info.orientation > 8) {
                lastError_ = "Undefined rotation value";
                info.orientation = 0;
            }
            break;
        case kXResolution: info.xResolution = static_cast<float>(number()); break;
        case kYResolution: info.yResolution = static_cast<float>(number()); break;
        case kResolutionUnit:
            InchesPerUnit(ToInteger<int32_t>(number()), info.resolutionUnitInches);
            break;
        case kThumbnailOffset: thumbnail.offset = ToInteger<uint32_t>(number()); break;
        case kThumbnailLength: thumbnail.length = ToInteger<uint32_t>(number()); break;
        case kExposureTime: info.exposureTime = static_cast<float>(number()); break;
        case kFNumber: info.fNumber = static_cast<float>(number()); break;
        case kExposureProgram: info.exposureProgram = ToInteger<int32_t>(number()); break;
        // The speed as written: the rule that once multiplied values below 50 by 200 named
        // every phone photo shot below ISO 50 wrongly.
        case kIsoSpeedRatings: info.isoSpeed = ToInteger<int32_t>(number()); break;
        case kCompressedBitsPerPixel:
            info.compressedBitsPerPixel = ToInteger<int32_t>(number());
            break;
        case kShutterSpeedValue:
            if (info.exposureTime == 0) info.exposureTime = ApexExposureTime(number());
            break;
        case kApertureValue:
        case kMaxApertureValue:
            if (info.fNumber == 0) info.fNumber = ApexAperture(number());
            break;
        case kBrightnessValue: info.brightness = static_cast<float>(number()); break;
        case kExposureBiasValue: info.exposureBias = static_cast<float>(number()); break;
        case kSubjectDistance: info.subjectDistance = static_cast<float>(number()); break;
        case kMeteringMode: info.meteringMode = ToInteger<int32_t>(number()); break;
        case kLightSource: info.lightSource = ToInteger<int32_t>(number()); break;
        case kFlash: info.flashFired = (ToInteger<int32_t>(number()) & 7) != 0 ? 1 : 0; break;
        case kFocalLength: info.focalLength = static_cast<float>(number()); break;
        case kPixelXDimension:
        case kPixelYDimension:
            maxPixelDimension_ = std::max(maxPixelDimension_, ToInteger<int32_t>(number()));
            break;
        case kFocalPlaneXResolution:
            info.focalPlaneXResolution = static_cast<float>(number());
            break;
        case kFocalPlaneYResolution:
            info.focalPlaneYResolution = static_cast<float>(number());
            break;
        case kFocalPlaneResolutionUnit:
            InchesPerUnit(ToInteger<int32_t>(number()), info.focalPlaneUnitInches);
            break;
        default: break;
    }
}

// A value that cannot be fetched (past a file's read limit) counts as 0.
double ExifReader::NumberOf(const TagValue& value) const {
    const uint8_t* at = value.Fetch(kWidestElement);
    return at == nullptr ? 0 : ConvertValue(at, value.format);
}

double ExifReader::ConvertValue(const uint8_t* location, uint32_t format) const {
    switch (format) {
        case kByte: return location[0];
        case kShort: return Read16(location, byteOrder_);
        case kLong: return Read32(location, byteOrder_);
        case kRational:
        case kSignedRational: {
            const auto numerator = static_cast<int32_t>(Read32(location, byteOrder_));
            const auto denominator = static_cast<int32_t>(Read32(location + 4, byteOrder_));
            if (denominator == 0) return 0;
            return static_cast<double>(numerator) / denominator;
        }
        case kSignedByte: return static_cast<int8_t>(location[0]);
        case kSignedShort: return static_cast<int16_t>(Read16(location, byteOrder_));
        case kSignedLong: return static_cast<int32_t>(Read32(location, byteOrder_));
        case kFloat: {
            const uint32_t bits = Read32(location, byteOrder_);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case kDouble: {
            const uint64_t bits = ReadUnsigned(location, 8, byteOrder_);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        default: return 0;
    }
}

}  // namespace sorvane
