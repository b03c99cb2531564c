// Camera RAW files that are not TIFF: Canon CR3 (ISO boxes holding TIFF blocks) and Fujifilm
// RAF (a header pointing at a preview JPEG), built byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TestJpeg.h"

namespace sorvane::testing {
namespace {

const std::string kCanonUuid("\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48",
                             16);

// CMT1 holds the first directory, CMT2 the EXIF directory, each as the first directory of a
// TIFF block of its own.
std::string Cmt1() {
    ExifBlockBuilder tiff(false);
    tiff.Root().Text(kMake, "Canon").Text(kModel, "Canon EOS R6");
    return Box("CMT1", tiff.BuildTiff());
}

std::string Cmt2() {
    ExifBlockBuilder tiff(false);
    tiff.Root()
        .Rational(kFNumber, 18, 10)
        .Short(kIsoSpeedRatings, 3200)
        .Text(kDateTimeOriginal, "2021:12:24 19:30:00")
        .Rational(kFocalLength, 85, 1);
    return Box("CMT2", tiff.BuildTiff());
}

std::string Cr3(const std::string& moovChildren) {
    return Box("ftyp", std::string("crx ") + Big32(1) + "crx isom") + Box("moov", moovChildren) +
           Box("uuid", std::string(16, 'x') + "XMP packet") + Box("mdat", "raw data");
}

std::string CanonBox(const std::string& children) {
    return Box("uuid", kCanonUuid + Box("CNCV", "CanonCR3_001/00.10.00/00.00.00") + children);
}

TEST(RawContainers, Cr3ValuesFromBothTiffBlocks) {
    struct Cr3Case {
        const char* name;
        std::string file;
    };
    const Cr3Case cases[] = {
        {"Canon's box first", Cr3(CanonBox(Cmt1() + Cmt2() + Box("CMT3", "maker notes")) +
                                  FullBox("mvhd", 0, std::string(96, '\0')))},
        {"after another uuid box",
         Cr3(Box("uuid", std::string(16, 'o') + "other") + CanonBox(Cmt1() + Cmt2()))},
    };
    for (const Cr3Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaReading reading = ReadMediaBytes(c.file, "IMG_0001.CR3");
        ExpectValues(reading, {ContainerKind::kCr3, "2021:12:24 19:30:00", "Canon", "Canon EOS R6",
                               "F1.8", "85.0mm", "ISO3200"});
        EXPECT_TRUE(reading.hasExif);
    }
}

TEST(RawContainers, Cr3WithoutOrWithBrokenBlocks) {
    // A broken CMT2 keeps what CMT1 gave; hasExif tells the last block's result, as for a JPG
    // with two EXIF sections.
    const MediaReading broken =
        ReadMediaBytes(Cr3(CanonBox(Cmt1() + Box("CMT2", std::string("II*\0junk", 8)))), "x.cr3");
    EXPECT_EQ(broken.result, MediaReader::Result::kRead);
    EXPECT_EQ(broken.make, "Canon");
    EXPECT_EQ(broken.dateTime, "");
    EXPECT_FALSE(broken.hasExif);

    const MediaReading noCanonBox =
        ReadMediaBytes(Cr3(Box("uuid", std::string(16, 'o') + Cmt1() + Cmt2())), "x.cr3");
    EXPECT_EQ(noCanonBox.result, MediaReader::Result::kRead);
    EXPECT_EQ(noCanonBox.make, "");

    std::string cut = Cr3(CanonBox(Cmt1() + Cmt2()));
    cut.resize(60);
    const MediaReading damaged = ReadMediaBytes(cut, "x.cr3");
    EXPECT_EQ(damaged.result, MediaReader::Result::kUnreadable);
    EXPECT_EQ(damaged.make, "");
}

// The RAF header: magic text, format version, camera number, camera name (32 bytes), the
// directory version and 20 unknown bytes, then the JPEG's offset and length at byte 84.
std::string RafHeader(uint32_t jpegOffset, uint32_t jpegLength) {
    std::string header = "FUJIFILMCCD-RAW 0201FF383501";
    header += std::string("X-T4") + std::string(28, '\0');
    header += "0100" + std::string(20, '\0');
    return header + Big32(jpegOffset) + Big32(jpegLength) + std::string(16, '\0');
}

TEST(RawContainers, RafPreviewJpegGivesTheValues) {
    TestPhoto photo;
    photo.dateTimeOriginal = "2022:05:06 07:08:09";
    photo.make = "FUJIFILM";
    photo.model = "X-T4";
    photo.fNumberNumerator = 56;
    photo.fNumberDenominator = 10;
    const std::string jpeg = JpegBytes(photo);
    const std::string header = RafHeader(0, 0);
    const std::string file =
        RafHeader(static_cast<uint32_t>(header.size() + 12), static_cast<uint32_t>(jpeg.size())) +
        std::string(12, '\0') + jpeg + "raw sensor data";
    ExpectValues(ReadMediaBytes(file, "DSCF0001.RAF"),
                 {ContainerKind::kRaf, "2022:05:06 07:08:09", "FUJIFILM", "X-T4", "F5.6", "", ""});
}

TEST(RawContainers, RafWithoutAJpegWhereTheHeaderPoints) {
    const std::string header = RafHeader(0, 0);
    const uint32_t end = static_cast<uint32_t>(header.size());
    for (const std::string& file : {RafHeader(end + 100, 10), RafHeader(0, 0) + "not a JPEG",
                                    RafHeader(end, 10) + "not a JPEG", header.substr(0, 86)}) {
        const MediaReading reading = ReadMediaBytes(file, "x.raf");
        EXPECT_EQ(reading.result, MediaReader::Result::kUnreadable);
        EXPECT_EQ(reading.dateTime, "");
    }
}

}  // namespace
}  // namespace sorvane::testing
