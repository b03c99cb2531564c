// TIFF files and TIFF-based camera RAW read in place: the camera makers' magic numbers, the
// first directory anywhere in the file, and values far away that are never needed.
#include <gtest/gtest.h>

#include <string>

#include "bench/OverlappingDirectories.h"
#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

void AddRawValues(ExifBlockBuilder& tiff) {
    tiff.Root().Text(kMake, "OLYMPUS CORPORATION").Text(kModel, "E-M1MarkIII");
    tiff.Root()
        .SubDirectory(kExifDirectory)
        .Text(kDateTimeOriginal, "2020:11:22 10:20:30")
        .Rational(kFNumber, 40, 10)
        .Short(kIsoSpeedRatings, 200);
}

std::string RawFile(bool bigEndian) {
    ExifBlockBuilder tiff(bigEndian);
    AddRawValues(tiff);
    return tiff.BuildTiff();
}

void ExpectRawValues(const MediaReading& reading) {
    ExpectValues(reading, {ContainerKind::kTiff, "2020:11:22 10:20:30", "OLYMPUS CORPORATION",
                           "E-M1MarkIII", "F4.0", "", "ISO200"});
}

TEST(TiffFile, StandardAndCameraMakerMagicNumbers) {
    struct MagicCase {
        const char* name;
        bool bigEndian;
        std::string header;
    };
    const MagicCase cases[] = {
        {"x.tif", false, std::string("II*\0", 4)},
        {"x.dng", true, std::string("MM\0*", 4)},
        {"x.orf", false, "IIRO"},
        {"x.orf", true, "MMOR"},
        {"x.orf", false, "IISR"},
        {"x.rw2", false, std::string("IIU\0", 4)},
    };
    for (const MagicCase& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string file = c.header + RawFile(c.bigEndian).substr(4);
        ExpectRawValues(ReadMediaBytes(file, c.name));
    }
}

TEST(TiffFile, DateTimeOriginalInTheFirstDirectory) {
    ExifBlockBuilder tiff(false);
    tiff.Root().Text(kMake, "Hasselblad").Text(kDateTimeOriginal, "2019:03:04 05:06:07");
    const MediaReading reading = ReadMediaBytes(tiff.BuildTiff(), "x.3fr");
    EXPECT_EQ(reading.dateTime, "2019:03:04 05:06:07");
    EXPECT_EQ(reading.make, "Hasselblad");
}

// Many TIFF writers put the image first and the directories at the end of the file.
TEST(TiffFile, FirstDirectoryAfterTheImageData) {
    constexpr uint32_t kImageBytes = 30 << 20;
    TempFolder folder;
    for (bool bigEndian : {false, true}) {
        ExifBlockBuilder tiff(bigEndian);
        tiff.PadBeforeFirstDirectory(kImageBytes);
        AddRawValues(tiff);
        // The padding stands for the image: a hole in the file.
        const std::string directories = tiff.BuildDirectories();
        WriteSparseFile(folder / "scan.tif", 8 + kImageBytes + directories.size(),
                        {{0, tiff.BuildTiffHeader()}, {8 + kImageBytes, directories}});
        const MediaReading reading = ReadMedia(folder / "scan.tif");
        ExpectRawValues(reading);
        EXPECT_LT(reading.bytesRead, kReadLimit);
    }
}

// An XMP packet half a gigabyte into the file: its tag is skipped, so it is never read.
TEST(TiffFile, ValuesOfSkippedTagsAreNotRead) {
    constexpr uint32_t kFarAway = 500u << 20;
    ExifBlockBuilder tiff(false);
    tiff.Root().Raw(kXmp, kByte, 4096, kFarAway).Text(kMake, "SONY");
    TempFolder folder;
    WriteSparseFile(folder / "x.arw", kFarAway + 4096, {{0, tiff.BuildTiff()}});
    const MediaReading reading = ReadMedia(folder / "x.arw");
    EXPECT_EQ(reading.make, "SONY");
    EXPECT_LT(reading.bytesRead, kReadLimit);
}

// A chain of directories spread over the file: those within the read limit are read, the
// rest are given up with a note, and the first directory still counts as read.
TEST(TiffFile, DirectoriesPastTheReadLimitAreGivenUp) {
    constexpr uint32_t kGap = 100 * 1024;
    constexpr int kDirectories = 400;
    TempFolder folder;
    FilePieces pieces;
    ExifBlockBuilder header(false);
    header.Root().Text(kMake, "PENTAX");
    std::string first = header.BuildTiff();
    // Link the first directory (one entry) to the next one, kGap further on.
    Put32(first, 8 + 2 + 12, kGap, false);
    pieces.push_back({0, first});
    for (int i = 1; i < kDirectories; ++i) {
        const uint32_t at = kGap * i;
        const bool last = i == kDirectories - 1;
        // One ISO entry and the link to the next directory.
        std::string directory = std::string("\1\0", 2) + std::string("\x27\x88\3\0\1\0\0\0", 8);
        directory += std::string(1, static_cast<char>(last ? 100 : 1)) + std::string(3, '\0');
        std::string link(4, '\0');
        if (!last) Put32(link, 0, at + kGap, false);
        pieces.push_back({at, directory + link});
    }
    WriteSparseFile(folder / "chain.pef", uint64_t{kGap} * kDirectories, pieces);
    const MediaReading reading = ReadMedia(folder / "chain.pef");
    EXPECT_EQ(reading.result, MediaReader::Result::kRead);
    EXPECT_TRUE(reading.hasExif);
    EXPECT_EQ(reading.make, "PENTAX");
    EXPECT_EQ(reading.iso, "ISO1") << "the last directory within reach sets ISO 1";
    EXPECT_EQ(reading.lastError, "Directory beyond the read limit");
    EXPECT_LT(reading.bytesRead, kReadLimit);
}

// Directories that overlap so that each entry is read again from many offsets: the walk visits
// each offset once and ends once the file's budget of entries is spent, with the values read
// until then.
TEST(TiffFile, OverlappingDirectoriesEndAtTheWalkBudget) {
    // Read from every offset, these 3,000 links would make 4.5 million entries.
    const std::string tiff = bench::OverlappingDirectoriesTiff(3000);
    const MediaReading reading = ReadMediaBytes(tiff, "crafted.cr2");
    EXPECT_EQ(reading.result, MediaReader::Result::kRead);
    EXPECT_FALSE(reading.hasExif);
    EXPECT_EQ(reading.lastError, "Too many directory entries");
}

// Files a TIFF writer might make (see tests/data/dating/make-fixtures.sh): the directories
// after 1.1 MiB of image data, and an entry of an unknown type among the values.
TEST(TiffFile, DirectoriesAfterTheFirstMebibyteAndADamagedEntry) {
    for (const char* name : {"tail-directory.tif", "damaged-entry.tif"}) {
        SCOPED_TRACE(name);
        const MediaReading reading =
            ReadMedia(SourceDir() + "/tests/data/dating/tiff/" + std::string(name));
        EXPECT_EQ(reading.result, MediaReader::Result::kRead);
        EXPECT_EQ(reading.dateTime, "2019:08:07 06:05:04");
        EXPECT_EQ(reading.make, "Nikon");
        EXPECT_EQ(reading.model, "NIKON D850") << "read after the damaged entry";
        EXPECT_EQ(reading.iso, "ISO64");
        EXPECT_LT(reading.bytesRead, kReadLimit);
    }
}

TEST(TiffFile, BrokenFirstDirectoryGivesNoValue) {
    std::string file = RawFile(false);
    Put32(file, 4, 0x7FFFFFF0, false);
    const MediaReading reading = ReadMediaBytes(file, "x.nef");
    EXPECT_EQ(reading.dateTime, "");
    EXPECT_FALSE(reading.hasExif);
    EXPECT_EQ(reading.lastError, "Suspicious offset of first IFD value");
}

}  // namespace
}  // namespace sorvane::testing
