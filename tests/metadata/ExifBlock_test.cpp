// The EXIF block: TIFF header checks, the directory tree, value conversion and the tag rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "metadata/ExifReader.h"
#include "tests/metadata/ExifBlockBuilder.h"

namespace sorvane::testing {
namespace {

// false builds little-endian ("II") blocks and true builds big-endian ("MM") ones, as
// ExifBlockBuilder's argument takes them.
constexpr bool kByteOrders[] = {false, true};
// Where the TIFF block starts inside the EXIF block, and where the first directory starts.
constexpr size_t kTiff = 6;
// The 6 bytes of "Exif\0\0" plus the 8-byte header, when no padding is asked for.
constexpr size_t kRootDirectory = kTiff + 8;

// Parses a copy of the block in a buffer of exactly its size, so a sanitizer build catches any
// read past its end. The copy lives as long as this object, as a section buffer would.
class ParsedBlock {
public:
    // Parses at construction, so Result, Reader and Info reflect this block alone.
    explicit ParsedBlock(const std::string& block) : bytes_(block.begin(), block.end()) {
        result_ = reader_.ParseExifBlock(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
    }
    bool Result() const { return result_; }
    const ExifReader& Reader() const { return reader_; }
    const PhotoInfo& Info() const { return reader_.Info(); }
    // Lets tests turn a pointer that Info holds into this buffer, such as the thumbnail's, back
    // into an offset.
    const uint8_t* BlockStart() const { return bytes_.data(); }

private:
    // Owns the bytes that the reader's pointers point into, so they stay valid while Info is read.
    std::vector<uint8_t> bytes_;
    ExifReader reader_;
    // Set in the constructor body, once bytes_ holds the copy.
    bool result_;
};

// A camera-like block: IFD0 with maker, model, turn and a resolution of 72; an EXIF sub-directory
// with the shooting values and an interoperability sub-directory inside it; and IFD1 with a
// resolution of 300 and a thumbnail. The two XResolution values show which directory is read last.
std::string TypicalCamera(bool bigEndian) {
    ExifBlockBuilder exif(bigEndian);
    auto& root = exif.Root();
    root.Text(kMake, "Canon").Text(kModel, "Canon EOS 40D").Short(kOrientation, 6);
    root.Rational(kXResolution, 72, 1).Short(kResolutionUnit, 2);
    auto& sub = root.SubDirectory(kExifDirectory);
    // FNumber 71/10 is 7.1; 1/160 is stored as a rational, not a float.
    sub.Rational(kExposureTime, 1, 160).Rational(kFNumber, 71, 10).Short(kIsoSpeedRatings, 100);
    sub.Value(kExifVersion, kUndefined, 4, "0221").Text(kDateTimeOriginal, "2008:05:30 15:56:01");
    // Flash 9 has its lowest bit set, which the test reads as fired.
    sub.Rational(kShutterSpeedValue, 732, 100).Rational(kApertureValue, 566, 100).Short(kFlash, 9);
    sub.Rational(kFocalLength, 135, 1).Long(kPixelXDimension, 100).Short(kPixelYDimension, 68);
    // Two levels deep; nothing in it is checked, but reading it must not break the parse.
    sub.SubDirectory(kInteroperabilityDirectory).Text(0x0001, "R98");
    auto& ifd1 = root.Next();
    // Starts with FF D8 and ends with FF D9, as a JPEG does, and is compared whole below.
    ifd1.Rational(kXResolution, 300, 1).Thumbnail("\xFF\xD8 small picture \xFF\xD9");
    return exif.Build();
}

TEST(ExifBlock, TypicalCameraInEitherByteOrder) {
    for (bool bigEndian : kByteOrders) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        ParsedBlock parsed(TypicalCamera(bigEndian));
        ASSERT_TRUE(parsed.Result());
        const PhotoInfo& info = parsed.Info();
        EXPECT_STREQ(info.make, "Canon");
        EXPECT_STREQ(info.model, "Canon EOS 40D");
        EXPECT_STREQ(info.dateTimeOriginal, "2008:05:30 15:56:01");
        EXPECT_STREQ(info.exifVersion, "0221");
        EXPECT_EQ(info.orientation, 6);
        // The reader holds the value in single precision, so the expected quotient is rounded to
        // float too.
        EXPECT_EQ(info.exposureTime, static_cast<float>(1 / 160.0));
        EXPECT_EQ(info.fNumber, static_cast<float>(7.1));
        EXPECT_EQ(info.focalLength, 135.0f);
        EXPECT_EQ(info.isoSpeed, 100);
        EXPECT_EQ(info.flashFired, 1);
        // ResolutionUnit 2 gives a factor of 1.
        EXPECT_EQ(info.resolutionUnitInches, 1.0f);
        EXPECT_EQ(info.xResolution, 300.0f) << "the thumbnail directory comes later";
        ASSERT_NE(info.thumbnailOffset, nullptr);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(info.thumbnailOffset), info.thumbnailLength),
            "\xFF\xD8 small picture \xFF\xD9");
        // An empty LastError shows that no entry of the typical block counted as damaged.
        EXPECT_EQ(parsed.Reader().LastError(), "");
    }
}

// Other containers hold the same TIFF block without the "Exif" header in front: it reads to
// the same values, the thumbnail included.
TEST(ExifBlock, BareTiffBlockReadsAsTheExifBlock) {
    for (bool bigEndian : kByteOrders) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        ParsedBlock withHeader(TypicalCamera(bigEndian));
        // Dropping the first 6 bytes leaves the TIFF block alone, header at offset 0.
        const std::string tiff = TypicalCamera(bigEndian).substr(kTiff);
        const std::vector<uint8_t> bare(tiff.begin(), tiff.end());
        ExifReader reader;
        ASSERT_TRUE(reader.ParseTiffBlock(bare.data(), static_cast<uint32_t>(bare.size())));
        const PhotoInfo& expected = withHeader.Info();
        const PhotoInfo& info = reader.Info();
        EXPECT_STREQ(info.make, expected.make);
        EXPECT_STREQ(info.model, expected.model);
        EXPECT_STREQ(info.dateTimeOriginal, expected.dateTimeOriginal);
        EXPECT_EQ(info.fNumber, expected.fNumber);
        EXPECT_EQ(info.focalLength, expected.focalLength);
        EXPECT_EQ(info.isoSpeed, expected.isoSpeed);
        EXPECT_EQ(info.orientation, expected.orientation);
        EXPECT_EQ(info.xResolution, expected.xResolution);
        EXPECT_EQ(info.flashFired, expected.flashFired);
        ASSERT_NE(info.thumbnailOffset, nullptr);
        // The thumbnail must sit at the same place relative to the TIFF header, which is 6 bytes
        // earlier in the bare buffer than in the EXIF block.
        EXPECT_EQ(info.thumbnailOffset - bare.data(),
                  expected.thumbnailOffset - withHeader.BlockStart() - kTiff);
        EXPECT_EQ(info.thumbnailLength, expected.thumbnailLength);
    }
}

// The RAW makers' magic numbers belong to their files, not to an EXIF block.
TEST(ExifBlock, BareTiffBlockNeedsTheStandardMagicNumber) {
    // Each header keeps the "II" byte order and puts other bytes where the magic 42 stands, so
    // only the magic check can reject it.
    for (const char* header : {"IIRO", "IISR", "IIU\0"}) {
        SCOPED_TRACE(header);
        std::string tiff = TypicalCamera(false).substr(kTiff);
        // Overwrites the byte order and the magic, the first four bytes of the TIFF block.
        tiff.replace(0, 4, header, 4);
        ExifReader reader;
        EXPECT_FALSE(reader.ParseTiffBlock(reinterpret_cast<const uint8_t*>(tiff.data()),
                                           static_cast<uint32_t>(tiff.size())));
        EXPECT_EQ(reader.LastError(), "Invalid Exif start (1)");
    }
}

// One value in one format. bytes writes through the builder so the value follows the case's byte
// order, and expected is the number the reader should make of it.
struct ConversionCase {
    const char* name;
    uint16_t format;
    uint32_t count;
    std::string (*bytes)(const ExifBlockBuilder&);
    double expected;
};

// Every value lands in ExposureBiasValue, a float field stored as converted; a first entry
// of 9 shows that the case's entry overwrote it.
TEST(ExifBlock, ConvertsEveryFormatInEitherByteOrder) {
    using B = const ExifBlockBuilder&;
    // 0xFFFFFFFF / 2 gives -0.5 because RATIONAL halves are read as signed 32-bit numbers. A zero
    // denominator gives 0, not a division. Format 0 with count 5 has a size of 0, so its inline
    // bytes make no number.
    const ConversionCase cases[] = {
        {"BYTE", kByte, 1, [](B) { return std::string("\xC8"); }, 200},
        {"SHORT is unsigned", kShort, 1, [](B b) { return b.U16(0xFFFE); }, 65534},
        {"LONG is unsigned", kLong, 1, [](B b) { return b.U32(0xFFFFFFFE); }, 4294967294.0},
        {"RATIONAL", kRational, 1, [](B b) { return b.U32(28) + b.U32(10); }, 2.8},
        {"RATIONAL halves are signed", kRational, 1,
         [](B b) { return b.U32(0xFFFFFFFF) + b.U32(2); }, -0.5},
        {"RATIONAL over 0", kRational, 1, [](B b) { return b.U32(5) + b.U32(0); }, 0},
        {"SRATIONAL", kSignedRational, 1, [](B b) { return b.U32(0xFFFFFFFF) + b.U32(3); },
         -1 / 3.0},
        {"SBYTE", kSignedByte, 1, [](B) { return std::string("\xFE"); }, -2},
        {"SSHORT", kSignedShort, 1, [](B b) { return b.U16(0xFFFE); }, -2},
        {"SLONG", kSignedLong, 1, [](B b) { return b.U32(0xFFFEFFFF); }, -65537},
        {"FLOAT", kFloat, 1, [](B b) { return b.Float(1.5f); }, 1.5},
        {"DOUBLE", kDouble, 1, [](B b) { return b.Double(2.25); }, 2.25},
        {"first of several elements", kShort, 2, [](B b) { return b.U16(7) + b.U16(8); }, 7},
        {"ASCII has no number", kAscii, 2, [](B) { return std::string("7\0", 2); }, 0},
        {"UNDEFINED has no number", kUndefined, 1, [](B) { return std::string("\x07"); }, 0},
        {"format 0 has size 0", 0, 5, [](B) { return std::string("\x07\x07\x07\x07"); }, 0},
    };
    for (bool bigEndian : kByteOrders) {
        for (const ConversionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " MM" : " II"));
            ExifBlockBuilder exif(bigEndian);
            // Both entries share the tag and the case's entry comes second, so any result other
            // than 9, the 0 of ASCII included, comes from the case.
            exif.Root()
                .Short(kExposureBiasValue, 9)
                .Value(kExposureBiasValue, c.format, c.count, c.bytes(exif));
            ParsedBlock parsed(exif.Build());
            ASSERT_TRUE(parsed.Result());
            // Compared as float, since exposureBias is one.
            EXPECT_EQ(parsed.Info().exposureBias, static_cast<float>(c.expected));
        }
    }
}

// field points at the PhotoInfo member the case checks, so one loop covers several integer fields.
struct IntegerCase {
    const char* name;
    uint16_t tag;
    std::string (*entryValue)(const ExifBlockBuilder&);
    uint16_t format;
    int32_t PhotoInfo::*field;
    int32_t expected;
};

TEST(ExifBlock, IntegerFieldsTruncateTowardZero) {
    using B = const ExifBlockBuilder&;
    // The LONG 0xFFFFFFFF, that is 4294967295, lies beyond int32 and must stop here.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    // -7/2 is -3.5 and truncates to -3, not -4; 2.9 truncates to 2. Flash 4 counts as fired, while
    // 0x18 does not.
    const IntegerCase cases[] = {
        {"negative half", kMeteringMode, [](B b) { return b.U32(-7) + b.U32(2); }, kSignedRational,
         &PhotoInfo::meteringMode, -3},
        {"positive fraction", kMeteringMode, [](B b) { return b.Double(2.9); }, kDouble,
         &PhotoInfo::meteringMode, 2},
        {"beyond the field's range stops at its limit", kMeteringMode,
         [](B b) { return b.U32(0xFFFFFFFF); }, kLong, &PhotoInfo::meteringMode, kMost},
        // The speed as written, a phone's below 50 too.
        {"ISO 1", kIsoSpeedRatings, [](B b) { return b.U16(1); }, kShort, &PhotoInfo::isoSpeed, 1},
        {"ISO 32", kIsoSpeedRatings, [](B b) { return b.U16(32); }, kShort, &PhotoInfo::isoSpeed,
         32},
        {"ISO 49", kIsoSpeedRatings, [](B b) { return b.U16(49); }, kShort, &PhotoInfo::isoSpeed,
         49},
        {"ISO 50", kIsoSpeedRatings, [](B b) { return b.U16(50); }, kShort, &PhotoInfo::isoSpeed,
         50},
        {"ISO 0", kIsoSpeedRatings, [](B b) { return b.U16(0); }, kShort, &PhotoInfo::isoSpeed, 0},
        {"ISO 6400", kIsoSpeedRatings, [](B b) { return b.U16(6400); }, kShort,
         &PhotoInfo::isoSpeed, 6400},
        {"flash fired", kFlash, [](B b) { return b.U16(1); }, kShort, &PhotoInfo::flashFired, 1},
        {"flash return bit", kFlash, [](B b) { return b.U16(4); }, kShort, &PhotoInfo::flashFired,
         1},
        {"flash off, auto mode", kFlash, [](B b) { return b.U16(0x18); }, kShort,
         &PhotoInfo::flashFired, 0},
        {"orientation 8", kOrientation, [](B b) { return b.U16(8); }, kShort,
         &PhotoInfo::orientation, 8},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBlockBuilder exif(true);
        exif.Root().Value(c.tag, c.format, 1, c.entryValue(exif));
        ParsedBlock parsed(exif.Build());
        ASSERT_TRUE(parsed.Result());
        EXPECT_EQ(parsed.Info().*c.field, c.expected);
        // Clamping and truncating leave no error text.
        EXPECT_EQ(parsed.Reader().LastError(), "");
    }
}

TEST(ExifBlock, OrientationOutsideOneToEightIsRecordedAsZero) {
    for (uint16_t orientation : {0, 9}) {
        SCOPED_TRACE(orientation);
        ExifBlockBuilder exif(false);
        // The valid 3 comes first, so a result of 0 shows that the out-of-range turn replaces it
        // rather than being skipped. The maker after it shows that reading goes on.
        exif.Root().Short(kOrientation, 3).Short(kOrientation, orientation).Text(kMake, "After");
        ParsedBlock parsed(exif.Build());
        // The bad value leaves an error text but does not reject the block.
        EXPECT_TRUE(parsed.Result());
        EXPECT_EQ(parsed.Info().orientation, 0);
        EXPECT_EQ(parsed.Reader().LastError(), "Undefined rotation value");
        EXPECT_STREQ(parsed.Info().make, "After");
    }
}

// Codes 1 and 2 both give 1.0, 3 gives the inches in a centimetre, 4 a tenth of that and 5 a
// ten-thousandth.
TEST(ExifBlock, ResolutionUnitsInInches) {
    struct UnitCase {
        uint16_t unit;
        float inches;
    };
    // A first entry of 3 (centimetres) shows which codes leave the field alone.
    const UnitCase cases[] = {{1, 1.0f},        {2, 1.0f},           {3, 0.3937008f},
                              {4, 0.03937008f}, {5, 0.00003937008f}, {0, 0.3937008f},
                              {6, 0.3937008f}};
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.unit);
        ExifBlockBuilder exif(false);
        exif.Root().Short(kResolutionUnit, 3).Short(kResolutionUnit, c.unit);
        exif.Root().Short(kFocalPlaneResolutionUnit, 3).Short(kFocalPlaneResolutionUnit, c.unit);
        ParsedBlock parsed(exif.Build());
        ASSERT_TRUE(parsed.Result());
        // Both unit fields take the same code table.
        EXPECT_EQ(parsed.Info().resolutionUnitInches, c.inches);
        EXPECT_EQ(parsed.Info().focalPlaneUnitInches, c.inches);
    }
}

// One reader parses three blocks in turn, to show what each parse resets.
TEST(ExifBlock, SensorWidthFromLargestPixelDimensionOfTheBlock) {
    ExifReader reader;
    ExifBlockBuilder earlier(false);
    earlier.Root().Long(kPixelXDimension, 6000).Short(kFlash, 1);
    std::string first = earlier.Build();
    ASSERT_TRUE(reader.ParseExifBlock(reinterpret_cast<const uint8_t*>(first.data()),
                                      static_cast<uint32_t>(first.size())));
    // Without a focal-plane resolution the width stays 0, although a pixel dimension is known.
    EXPECT_EQ(reader.Info().sensorWidth, 0.0f) << "no focal-plane resolution yet";
    EXPECT_EQ(reader.Info().flashFired, 1);

    ExifBlockBuilder later(true);
    // 1000 pixels per inch and a largest dimension of 3000 give 3000 × 1 / 1000 = 3.0; the 6000 of
    // the first block must not count.
    later.Root()
        .SubDirectory(kExifDirectory)
        .Rational(kFocalPlaneXResolution, 1000, 1)
        .Short(kFocalPlaneResolutionUnit, 2)
        .Short(kPixelXDimension, 3000)
        .Short(kPixelYDimension, 2000);
    std::string second = later.Build();
    ASSERT_TRUE(reader.ParseExifBlock(reinterpret_cast<const uint8_t*>(second.data()),
                                      static_cast<uint32_t>(second.size())));
    EXPECT_EQ(reader.Info().sensorWidth, 3.0f) << "each block starts its own largest dimension";
    EXPECT_EQ(reader.Info().flashFired, 0) << "each block starts with the flash not fired";

    // Here the height, 4000, is the larger dimension, and unit 3 turns the resolution into pixels
    // per centimetre: 4000 × 0.3937008 / 1000.
    ExifBlockBuilder centimetres(false);
    centimetres.Root()
        .Rational(kFocalPlaneXResolution, 1000, 1)
        .Short(kFocalPlaneResolutionUnit, 3)
        .Short(kPixelXDimension, 3000)
        .Long(kPixelYDimension, 4000);
    ParsedBlock parsed(centimetres.Build());
    ASSERT_TRUE(parsed.Result());
    EXPECT_EQ(parsed.Info().sensorWidth, 4000.0f * 0.3937008f / 1000.0f);
}

TEST(ExifBlock, ApexValuesOnlyFillWhatIsMissing) {
    struct ApexCase {
        const char* name;
        void (*entries)(ExifBlockBuilder::Directory&);
        float fNumber;
        float exposureTime;
    };
    using D = ExifBlockBuilder::Directory&;
    // ApertureValue 3 means an F-number of 2 to the power 3/2, about 2.83, computed with ln 2
    // rounded to float.
    const float apertureOf3 = static_cast<float>(std::exp(3.0 * 0.69314718f * 0.5));
    // Derived values fill fNumber and exposureTime only while they are 0. An FNumber read first
    // keeps its 4, while one read after replaces the derived value. Of ApertureValue and
    // MaxApertureValue, the first one read wins. ShutterSpeedValue 8 gives 1/2^8, about 1/256.
    const ApexCase cases[] = {
        {"aperture alone", [](D d) { d.Rational(kApertureValue, 3, 1); }, apertureOf3, 0},
        {"F-number first wins",
         [](D d) { d.Rational(kFNumber, 4, 1).Rational(kApertureValue, 3, 1); }, 4.0f, 0},
        {"F-number after the aperture overwrites",
         [](D d) { d.Rational(kApertureValue, 3, 1).Rational(kFNumber, 4, 1); }, 4.0f, 0},
        {"maximum aperture alone", [](D d) { d.Rational(kMaxApertureValue, 3, 1); }, apertureOf3,
         0},
        {"aperture before maximum aperture",
         [](D d) { d.Rational(kApertureValue, 3, 1).Rational(kMaxApertureValue, 6, 1); },
         apertureOf3, 0},
        // Values where ln 2 in single precision gives a different float than in double.
        {"aperture 1.77 with single-precision ln 2",
         [](D d) { d.Rational(kApertureValue, 177, 100); }, 1.8467647f, 0},
        {"shutter 1.51 with single-precision ln 2",
         [](D d) { d.Rational(kShutterSpeedValue, 151, 100); }, 0, 0.3511112f},
        {"shutter speed 8", [](D d) { d.Rational(kShutterSpeedValue, 8, 1); }, 0,
         static_cast<float>(1 / std::exp(8 * static_cast<double>(0.69314718f)))},
        {"exposure time first wins",
         [](D d) { d.Rational(kExposureTime, 1, 100).Rational(kShutterSpeedValue, 8, 1); }, 0,
         static_cast<float>(0.01)},
    };
    for (const ApexCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExifBlockBuilder exif(false);
        c.entries(exif.Root());
        ParsedBlock parsed(exif.Build());
        ASSERT_TRUE(parsed.Result());
        // Exact float comparisons, since each expected float follows the same single-precision
        // arithmetic.
        EXPECT_EQ(parsed.Info().fNumber, c.fNumber);
        EXPECT_EQ(parsed.Info().exposureTime, c.exposureTime);
    }
}

struct HeaderCase {
    const char* name;
    std::string block;
    const char* lastError;
};

// Builds a one-entry little-endian block and overwrites the first-directory offset, TIFF bytes 4
// to 7, with the given value.
std::string WithFirstOffset(uint32_t offset) {
    ExifBlockBuilder exif(false);
    exif.Root().Text(kMake, "Read");
    std::string block = exif.Build();
    Put32(block, kTiff + 4, offset, false);
    return block;
}

TEST(ExifBlock, HeaderChecks) {
    // An offset of 8 leaves the block as built.
    std::string good = WithFirstOffset(8);
    std::string badHeader = good;
    // Byte 3 is the "f" of "Exif".
    badHeader[3] = 'g';
    std::string noZeroBytes = good;
    // Byte 5 is the second of the two zero bytes.
    noZeroBytes[5] = 1;
    std::string badOrder = good;
    // Byte 7 is the second byte-order letter, which makes "IM".
    badOrder[7] = 'M';
    std::string badMagic = good;
    // The magic's low byte in little-endian order: 42 becomes 43.
    badMagic[kTiff + 2] = 43;
    // The TIFF offset of the block's last byte.
    const auto lastByte = static_cast<uint32_t>(good.size() - kTiff - 1);
    // An offset of 0xFFFFFFFF is rejected rather than wrapping when the directory's size is added.
    // The last six cases cut a block inside each header field in turn, down to one byte of the
    // entry count.
    const HeaderCase cases[] = {
        {"Exig", badHeader, "Incorrect Exif header"},
        {"Exif without its zero bytes", noZeroBytes, "Incorrect Exif header"},
        {"IM", badOrder, "Invalid Exif alignment marker."},
        {"magic 43", badMagic, "Invalid Exif start (1)"},
        {"first offset past the block", WithFirstOffset(0x1000),
         "Suspicious offset of first IFD value"},
        {"first offset that overflows 32 bits", WithFirstOffset(0xFFFFFFFF),
         "Suspicious offset of first IFD value"},
        {"first offset at the block's last byte", WithFirstOffset(lastByte),
         "Suspicious offset of first IFD value"},
        // The block ends with the text "Read": its last two bytes count 100 entries.
        {"first directory's entries run past the block", WithFirstOffset(lastByte - 1),
         "Suspicious offset of first IFD value"},
        {"block ends in the header", std::string("Exif\0", 5), "Incorrect Exif header"},
        {"block ends in the byte order", std::string("Exif\0\0I", 7),
         "Invalid Exif alignment marker."},
        {"block ends in the magic", std::string("Exif\0\0II*", 9), "Invalid Exif start (1)"},
        {"block ends in the first offset", std::string("Exif\0\0II*\0\x08\0", 12),
         "Suspicious offset of first IFD value"},
        {"block ends before the first directory", std::string("Exif\0\0II*\0\x08\0\0\0", 14),
         "Suspicious offset of first IFD value"},
        {"block ends inside the entry count", std::string("Exif\0\0MM\0*\0\0\0\x08\0", 15),
         "Suspicious offset of first IFD value"},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBlock parsed(c.block);
        EXPECT_FALSE(parsed.Result());
        EXPECT_EQ(parsed.Reader().LastError(), c.lastError);
        // A rejected block leaves the maker empty: nothing is taken from it.
        EXPECT_STREQ(parsed.Info().make, "");
    }
}

// Phones and cameras leave padding before the first directory, or none at all.
TEST(ExifBlock, FirstDirectoryIsReadAtItsStoredOffset) {
    for (bool bigEndian : kByteOrders) {
        // A padding of 9 puts the directories at odd offsets; 300 puts them far past the header.
        for (uint32_t padding : {0u, 2u, 8u, 9u, 300u}) {
            SCOPED_TRACE(std::to_string(padding) + (bigEndian ? " MM" : " II"));
            ExifBlockBuilder exif(bigEndian);
            exif.PadBeforeFirstDirectory(padding);
            // The second directory holds the ISO, so the link written to it must include the
            // padding as well.
            exif.Root().Text(kMake, "Read").Next().Short(kIsoSpeedRatings, 200);
            ParsedBlock parsed(exif.Build());
            EXPECT_TRUE(parsed.Result()) << parsed.Reader().LastError();
            EXPECT_STREQ(parsed.Info().make, "Read");
            EXPECT_EQ(parsed.Info().isoSpeed, 200);
        }
    }
}

// A stored offset is taken as it stands: a directory at 8 that the offset does not name is
// not read.
TEST(ExifBlock, FirstDirectoryIsNotLookedForRightAfterTheHeader) {
    ExifBlockBuilder exif(false);
    exif.Root().Short(kIsoSpeedRatings, 400);
    std::string block = exif.Build();
    const uint32_t linkOffset = 8 + 2 + 12;  // the root's next-directory link: 0, no entries
    Put32(block, kTiff + 4, linkOffset, false);
    ParsedBlock parsed(block);
    // The offset names four zero bytes, read as a directory of no entries, which is accepted.
    EXPECT_TRUE(parsed.Result());
    EXPECT_EQ(parsed.Info().isoSpeed, 0);
}

struct DirectoryCase {
    const char* name;
    std::string block;
    bool result;
    const char* lastError;
};

// Takes a plain function pointer, which a lambda without captures converts to.
std::string Block(bool bigEndian, void (*entries)(ExifBlockBuilder&)) {
    ExifBlockBuilder exif(bigEndian);
    entries(exif);
    return exif.Build();
}

// Failures of the first directory reject the block; failures further down, and a damaged
// entry anywhere, only leave a text.
TEST(ExifBlock, DirectoryFailures) {
    using E = ExifBlockBuilder&;
    // "x" with its zero fits inline, so the TIFF block is the header and one directory: 8 + 2 + 12
    // + 4 = 26 bytes. A count of 2 needs 2 + 24 + 4 = 30 bytes from offset 8.
    std::string tooManyEntries = Block(false, [](E e) { e.Root().Text(kMake, "x"); });
    // The low byte of the little-endian entry count.
    tooManyEntries[kRootDirectory] = 2;
    // A count of 9 needs 2 + 108 + 4 = 114 bytes, where the directory has one entry.
    std::string subdirectoryTooLong = Block(false, [](E e) {
        e.Root().Text(kMake, "x").SubDirectory(kExifDirectory).Short(kIsoSpeedRatings, 100);
    });
    // The EXIF directory follows the root's two entries and link.
    subdirectoryTooLong[kRootDirectory + 2 + 2 * 12 + 4] = 9;
    std::string nextPastEnd = Block(true, [](E e) { e.Root().Short(kIsoSpeedRatings, 100); });
    // The root's next link sits after its count and its one entry.
    Put32(nextPastEnd, kRootDirectory + 2 + 12, 0x1000, true);
    // Only the first case and "next directory past the block" reject the block; the others keep it
    // with an error text. 0xFFFFFFF0 + 0x20 wraps past 32 bits, and 0x40000000 LONGs make 2^32
    // bytes, which wraps to 0.
    const DirectoryCase cases[] = {
        {"entries of the first directory run past the block", tooManyEntries, false,
         "Suspicious offset of first IFD value"},
        {"entries of the EXIF directory run past the block", subdirectoryTooLong, true,
         "Illegally sized directory"},
        {"format 13", Block(false, [](E e) { e.Root().Raw(kMake, 13, 1, 0); }), true,
         "Illegal format code in EXIF dir"},
        {"value past the block",
         Block(false, [](E e) { e.Root().Raw(kModel, kAscii, 20, 0xFFF0); }), true,
         "Illegal pointer offset value in EXIF."},
        {"value offset plus size beyond 32 bits",
         Block(true, [](E e) { e.Root().Raw(kModel, kAscii, 0x20, 0xFFFFFFF0); }), true,
         "Illegal pointer offset value in EXIF."},
        {"size beyond 32 bits",
         Block(true, [](E e) { e.Root().Raw(kModel, kLong, 0x40000000, 8); }), true,
         "Illegal pointer offset value in EXIF."},
        {"sub-directory past the block",
         Block(false, [](E e) { e.Root().Raw(kExifDirectory, kLong, 1, 0x1000); }), true,
         "Illegal subdirectory link"},
        {"next directory past the block", nextPastEnd, false, "Illegal subdirectory link"},
        {"broken entry inside the EXIF directory",
         Block(false,
               [](E e) { e.Root().SubDirectory(kExifDirectory).Raw(kIsoSpeedRatings, 13, 1, 0); }),
         true, "Illegal format code in EXIF dir"},
        {"bad link inside the EXIF directory",
         Block(true,
               [](E e) {
                   // 999 lies past the end of this small block.
                   e.Root()
                       .SubDirectory(kExifDirectory)
                       .Raw(kInteroperabilityDirectory, kLong, 1, 999);
               }),
         true, "Illegal subdirectory link"},
        // A sub-directory link of 0 is followed like any other: to the header, read as a
        // directory of 0x4949 entries, which do not fit.
        {"EXIF directory link of 0",
         Block(false, [](E e) { e.Root().Raw(kExifDirectory, kLong, 1, 0); }), true,
         "Illegally sized directory"},
        {"broken entry in a linked directory",
         Block(
             false,
             [](E e) { e.Root().Next().Short(kIsoSpeedRatings, 1).Next().Raw(0x0100, 14, 1, 0); }),
         true, "Illegal format code in EXIF dir"},
    };
    for (const DirectoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBlock parsed(c.block);
        EXPECT_EQ(parsed.Result(), c.result);
        EXPECT_EQ(parsed.Reader().LastError(), c.lastError);
    }
}

// A damaged entry (a format no standard has, a value or a sub-directory outside the block) loses
// only itself: the entries after it are read.
TEST(ExifBlock, DamagedEntriesArePassedOver) {
    // The damaged entries sit among good ones in both IFD0 and the EXIF directory.
    ExifBlockBuilder exif(true);
    auto& root = exif.Root();
    root.Text(kMake, "OLYMPUS");
    root.SubDirectory(kExifDirectory)
        .Text(kDateTimeOriginal, "2014:08:23 13:05:43")
        .Raw(kFNumber, 13, 1, 0)
        .Short(kIsoSpeedRatings, 1600);
    // Format 99 is a second unknown code; the orientation after it must still be read.
    root.Text(kModel, "E-P3").Raw(kFocalLength, 99, 1, 0).Short(kOrientation, 1);
    // A value offset and a sub-directory link, both far past the block.
    root.Raw(kXResolution, kRational, 1, 0xFFFFFF00)
        .Raw(kInteroperabilityDirectory, kLong, 1, 0x7FFF0000);
    // Read after all the damage; a factor of 0.3937008 shows that it was reached.
    root.Short(kResolutionUnit, 3);
    ParsedBlock parsed(exif.Build());
    EXPECT_TRUE(parsed.Result());
    EXPECT_STREQ(parsed.Info().make, "OLYMPUS");
    EXPECT_STREQ(parsed.Info().model, "E-P3");
    EXPECT_STREQ(parsed.Info().dateTimeOriginal, "2014:08:23 13:05:43");
    EXPECT_EQ(parsed.Info().isoSpeed, 1600);
    EXPECT_EQ(parsed.Info().orientation, 1);
    EXPECT_FLOAT_EQ(parsed.Info().resolutionUnitInches, 0.3937008f);
    // LastError keeps only the latest error, here the bad interoperability link.
    EXPECT_EQ(parsed.Reader().LastError(), "Illegal subdirectory link");
}

TEST(ExifBlock, SubDirectoryLinkMustStartInsideTheBlock) {
    for (uint32_t fromEnd : {0u, 1u}) {
        SCOPED_TRACE(fromEnd);
        ExifBlockBuilder exif(false);
        // The link starts as 0 and is patched below. The 5-byte "Made" goes out of line, at the
        // block's end.
        exif.Root().Raw(kExifDirectory, kLong, 1, 0).Text(kMake, "Made");
        std::string block = exif.Build();
        const auto tiffLength = static_cast<uint32_t>(block.size() - kTiff);
        // + 2 skips the entry count and + 8 skips the first entry's tag, format and count,
        // reaching its value field.
        Put32(block, kRootDirectory + 2 + 8, tiffLength - fromEnd, false);
        ParsedBlock parsed(block);
        EXPECT_TRUE(parsed.Result());
        // A link to the last byte is followed, and fails there; one past it is not.
        EXPECT_EQ(parsed.Reader().LastError(),
                  fromEnd == 0 ? "Illegal subdirectory link" : "Illegally sized directory");
        EXPECT_STREQ(parsed.Info().make, "Made");
    }
}

TEST(ExifBlock, DirectoryLoopsEnd) {
    ExifBlockBuilder exif(false);
    auto& root = exif.Root();
    root.Text(kMake, "Looped");
    auto& sub = root.SubDirectory(kExifDirectory);
    sub.Short(kIsoSpeedRatings, 400);
    // Three loops: the EXIF directory's next link to itself, the interoperability directory's next
    // link back to IFD0, and IFD1's next link back to IFD0.
    sub.LinkTo(sub);
    sub.SubDirectory(kInteroperabilityDirectory).LinkTo(root);
    root.Next().Short(kOrientation, 2).LinkTo(root);
    ParsedBlock parsed(exif.Build());
    EXPECT_TRUE(parsed.Result());
    // Values from all three looping directories are still read.
    EXPECT_STREQ(parsed.Info().make, "Looped");
    EXPECT_EQ(parsed.Info().isoSpeed, 400);
    EXPECT_EQ(parsed.Info().orientation, 2);
}

// The longest chain one APP1 section can hold: every directory on it is read, none is cut.
TEST(ExifBlock, LongestChainOfDirectoriesIsReadToTheEnd) {
    ExifBlockBuilder exif(false);
    ExifBlockBuilder::Directory* last = &exif.Root();
    // Each empty directory takes 6 bytes. 10901 of them, 12 bytes for the one entry, the 8-byte
    // header and "Exif\0\0" come to 65432 bytes.
    for (int i = 0; i < 10900; ++i) last = &last->Next();
    last->Short(kIsoSpeedRatings, 800);
    const std::string block = exif.Build();
    // A JPEG section's length field counts its own two bytes, which leaves at most 65533 bytes for
    // the payload.
    ASSERT_LE(block.size(), 65533u);
    ParsedBlock parsed(block);
    EXPECT_TRUE(parsed.Result());
    EXPECT_EQ(parsed.Info().isoSpeed, 800);
}

struct ThumbnailCase {
    const char* name;
    std::string block;
    bool recorded;
};

TEST(ExifBlock, ThumbnailNeedsBothTagsOfOneDirectoryInsideTheBlock) {
    using E = ExifBlockBuilder&;
    // "picture" is 7 bytes. Offset 8 points into the block but, with length 100, runs past its
    // end. Offsets or lengths of 0, and tags split across directories, are not taken.
    const ThumbnailCase cases[] = {
        {"both tags in IFD1", Block(true, [](E e) { e.Root().Next().Thumbnail("picture"); }), true},
        {"both tags in IFD0", Block(false, [](E e) { e.Root().Thumbnail("picture"); }), true},
        {"offset and length in different directories",
         Block(false,
               [](E e) { e.Root().Long(kThumbnailOffset, 8).Next().Long(kThumbnailLength, 4); }),
         false},
        {"length 0",
         Block(false, [](E e) { e.Root().Long(kThumbnailOffset, 8).Long(kThumbnailLength, 0); }),
         false},
        {"offset 0",
         Block(false, [](E e) { e.Root().Long(kThumbnailOffset, 0).Long(kThumbnailLength, 4); }),
         false},
        {"runs past the block",
         Block(true, [](E e) { e.Root().Long(kThumbnailOffset, 8).Long(kThumbnailLength, 100); }),
         false},
    };
    for (const ThumbnailCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBlock parsed(c.block);
        ASSERT_TRUE(parsed.Result());
        if (!c.recorded) {
            EXPECT_EQ(parsed.Info().thumbnailOffset, nullptr);
            EXPECT_EQ(parsed.Info().thumbnailLength, 0u);
            continue;
        }
        ASSERT_NE(parsed.Info().thumbnailOffset, nullptr);
        // The thumbnail is the block's only out-of-line data, so it comes last.
        EXPECT_EQ(parsed.Info().thumbnailOffset - parsed.BlockStart(), c.block.size() - 7)
            << "the thumbnail is the block's last bytes";
        EXPECT_EQ(parsed.Info().thumbnailLength, 7u);
    }
}

struct TextCase {
    const char* name;
    std::string block;
    const char* make;
    const char* model;
};

TEST(ExifBlock, TextsWhateverTheirFormatAndCount) {
    using E = ExifBlockBuilder&;
    // 40 and 50 bytes are cut to 31 for the maker and 39 for the model. A count of 5 over "Canon
    // EOS" still reads to the zero byte. Format 0 has size 0, so its bytes sit inline and read as
    // "Nik". A text with no zero byte before the block's end still reads whole.
    const TextCase cases[] = {
        {"longer than the fields",
         Block(false,
               [](E e) {
                   e.Root().Text(kMake, std::string(40, 'M')).Text(kModel, std::string(50, 'm'));
               }),
         "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"},
        {"count shorter than the text",
         Block(true, [](E e) { e.Root().Value(kMake, kAscii, 5, std::string("Canon EOS\0", 10)); }),
         "Canon EOS", ""},
        {"format 0 reads its own four bytes",
         Block(false, [](E e) { e.Root().Value(kMake, 0, 7, std::string("Nik\0", 4)); }), "Nik",
         ""},
        {"empty text overwrites",
         Block(false, [](E e) { e.Root().Text(kMake, "Canon").Text(kMake, ""); }), "", ""},
        {"no terminator before the block's end",
         Block(false, [](E e) { e.Root().Value(kModel, kAscii, 5, "E-M5X"); }), "", "E-M5X"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedBlock parsed(c.block);
        // None of these texts rejects the block.
        EXPECT_TRUE(parsed.Result());
        EXPECT_STREQ(parsed.Info().make, c.make);
        EXPECT_STREQ(parsed.Info().model, c.model);
    }
}

// The last directory ends where the block ends: its link, and any value reaching past its last
// entry, lie outside and are not read. A sanitizer build shows that nothing is.
TEST(ExifBlock, DirectoryEndingAtTheBlockEnd) {
    using D = ExifBlockBuilder::Directory&;
    struct LastEntry {
        const char* name;
        void (*add)(D);
        const char* model;
    };
    const LastEntry lastEntries[] = {
        {"text without terminator", [](D d) { d.Value(kModel, kAscii, 4, "E-M5"); }, "E-M5"},
        {"RATIONAL with count 0", [](D d) { d.Value(kFNumber, kRational, 0, ""); }, ""},
        {"DOUBLE with count 0", [](D d) { d.Value(kExposureBiasValue, kDouble, 0, ""); }, ""},
    };
    for (bool bigEndian : kByteOrders) {
        for (const LastEntry& last : lastEntries) {
            // Cutting 2 bytes leaves half of the root's next link; cutting 4 removes it all.
            for (size_t cut : {2u, 4u}) {
                SCOPED_TRACE(std::string(last.name) + ", link cut by " + std::to_string(cut));
                ExifBlockBuilder exif(bigEndian);
                // "Edg" with its zero is exactly four bytes and the count-0 DOUBLE has none, so
                // both stay inline and no data follows the directory: the block ends with the next
                // link.
                exif.Root().Text(kMake, "Edg").Value(kExposureBiasValue, kDouble, 0, "");
                // The last entry is inline too, so after the cut its value field, or half the
                // link, ends the block.
                last.add(exif.Root());
                std::string block = exif.Build();
                block.resize(block.size() - cut);
                ParsedBlock parsed(block);
                EXPECT_TRUE(parsed.Result());
                EXPECT_STREQ(parsed.Info().make, "Edg");
                // The count-0 cases write no model. "E-M5" fills its four bytes with no terminator
                // and still reads.
                EXPECT_STREQ(parsed.Info().model, last.model);
            }
        }
    }
}

}  // namespace
}  // namespace sorvane::testing
