// The walk over a JPEG head's marker sections, and the search of a file's first kilobyte.
#include <gtest/gtest.h>

#include <string>

#include "metadata/ExifReader.h"
#include "tests/metadata/ByteFile.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"

namespace sorvane::testing {
namespace {

constexpr uint8_t kTable = 0xDB;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;

// Gives an empty string when times is zero or negative.
std::string Repeated(const std::string& piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += piece;
    return result;
}

// A little-endian block whose only entry is Make, enough for an APP1 section that the walk
// recognises as EXIF and keeps.
std::string MinimalExif() {
    ExifBlockBuilder exif(false);
    exif.Root().Text(kMake, "Maker");
    return exif.Build();
}

// One walk over a JPEG head: result is what ReadJpegSections returns, lastError what LastError
// holds afterwards, and printed the exact text the walk writes to standard output.
struct WalkCase {
    const char* name;
    std::string bytes;
    bool result;
    std::string lastError;
    std::string printed;
};

TEST(JpegSections, WalkOutcomes) {
    const std::string soi = StartOfImage();
    const std::string sos = StartOfScan();
    const std::string table = Section(kTable, "q");
    const std::string app0 = Section(kApp0, std::string("JFIF\0", 5));
    const std::string xmp = Section(kApp1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33));
    const std::string exif = Section(kApp1, MinimalExif());
    // The section count covers only kept sections: nineteen tables pass and twenty fail, APP0 and
    // non-EXIF APP1 sections are not counted, so ten plus nine tables pass around them, but an
    // EXIF section counts, so it and nineteen tables make twenty and fail. A rejected EXIF block
    // sets LastError but the walk still returns true.
    const WalkCase cases[] = {
        {"empty file", "", false, "", ""},
        {"not a JPEG", "GIF89a", false, "", ""},
        {"0xFF without start of image", "\xFF\xD9", false, "", ""},
        {"minimal head", soi + sos, true, "", ""},
        {"six fill bytes", soi + "\xFF\xFF\xFF\xFF\xFF\xFF\xDA" + std::string("\0\2", 2), true, "",
         ""},
        {"seven fill bytes", soi + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xDA" + std::string("\0\2", 2),
         false, "", "too many padding unsigned chars\n"},
        {"marker code without fill byte", soi + "\xDA" + std::string("\0\2", 2), true, "", ""},
        {"end of file where a marker belongs", soi + table, false, "invalid marker", ""},
        {"end of file inside the length", soi + "\xFF\xDB" + std::string("\0", 1), false,
         "invalid marker", ""},
        {"length below 2", soi + "\xFF\xDB" + std::string("\0\1", 2) + sos, false, "invalid marker",
         ""},
        {"section shorter than its length", soi + "\xFF\xDB" + std::string("\0\x10", 2) + "abc",
         false, "Premature end of file?", ""},
        {"end of image before the scan", soi + Section(0xD9, "") + sos, false, "",
         "No image in jpeg!\n"},
        {"end of image marker without length", soi + "\xFF\xD9", false, "invalid marker", ""},
        {"nineteen kept sections", soi + Repeated(table, 19) + sos, true, "", ""},
        {"twenty kept sections", soi + Repeated(table, 20) + sos, false,
         "Too many sections in jpg file", ""},
        {"APP0 and non-EXIF APP1 are not kept",
         soi + app0 + Repeated(table, 10) + xmp + app0 + Repeated(table, 9) + xmp + sos, true, "",
         ""},
        {"APP1 too short to say Exif is dropped", soi + Section(kApp1, "Ex") + sos, true, "", ""},
        {"an EXIF section is kept", soi + exif + Repeated(table, 19) + sos, false,
         "Too many sections in jpg file", ""},
        {"a rejected EXIF block does not stop the walk",
         soi + Section(kApp1, std::string("Exif\0\0XX*\0", 10)) + sos, true,
         "Invalid Exif alignment marker.", ""},
    };
    // A fresh reader and stream per case, so no error text or count carries over from the case
    // before.
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        ByteFile file(c.bytes);
        ::testing::internal::CaptureStdout();
        // Standard output is captured around only this call, so printed compares exactly what the
        // walk wrote.
        const bool result = reader.ReadJpegSections(file.Stream());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(reader.LastError(), c.lastError);
    }
}

// The bytes after the scan marker include a marker pair and 100,000 bytes that would be read as
// more sections if the walk went on.
TEST(JpegSections, StopsAtStartOfScanWithoutReadingImageData) {
    const std::string head = StartOfImage() + Section(kTable, "q") + StartOfScan();
    ByteFile file(head + std::string("\x12\x34\xFF\x00\xFF\xD9", 6) + std::string(100000, 'U'));
    ExifReader reader;
    ASSERT_TRUE(reader.ReadJpegSections(file.Stream()));
    // The stream position right after the start-of-scan section shows the walk stopped there and
    // read no image data.
    EXPECT_EQ(std::ftell(file.Stream()), static_cast<long>(head.size()));
    EXPECT_FALSE(reader.Info().hasExif);
}

// A start-of-frame payload holds a precision byte, the height and width as two big-endian bytes
// each, and a component count; height, width, isColor and frameMarker are what the reader should
// report.
struct FrameCase {
    const char* name;
    uint8_t marker;
    std::string payload;
    int height, width, isColor, frameMarker;
};

TEST(JpegSections, StartOfFrameGivesPictureSize) {
    // In the first case 0x01E0 gives height 480, 0x0280 width 640, and three components make
    // isColor 1. Markers 0xC4 and 0xCC lie inside the frame range but are not frames and leave
    // everything at zero, and a payload one byte short also sets nothing while the walk still
    // succeeds.
    const FrameCase cases[] = {
        {"baseline, three components", 0xC0, std::string("\x08\x01\xE0\x02\x80\x03", 6), 480, 640,
         1, 0xC0},
        {"progressive, grey", 0xC2, std::string("\x08\x10\x00\x00\x20\x01", 6), 4096, 32, 0, 0xC2},
        {"last kind of frame", 0xCF, std::string("\x08\x00\x01\x00\x02\x04", 6), 1, 2, 0, 0xCF},
        {"Huffman table is no frame", 0xC4, std::string("\x08\x01\xE0\x02\x80\x03", 6), 0, 0, 0, 0},
        {"arithmetic conditioning is no frame", 0xCC, std::string("\x08\x01\xE0\x02\x80\x03", 6), 0,
         0, 0, 0},
        {"frame too short for its size fields", 0xC0, std::string("\x08\x01\xE0\x02\x80", 5), 0, 0,
         0, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        ByteFile file(StartOfImage() + Section(c.marker, c.payload) + StartOfScan());
        EXPECT_TRUE(reader.ReadJpegSections(file.Stream()));
        EXPECT_EQ(reader.Info().imageHeight, c.height);
        EXPECT_EQ(reader.Info().imageWidth, c.width);
        EXPECT_EQ(reader.Info().isColor, c.isColor);
        EXPECT_EQ(reader.Info().frameMarker, c.frameMarker);
    }
}

// The second frame's bytes give height 16, width 32 and one component, and every field takes those
// values, so nothing from the first frame survives.
TEST(JpegSections, LaterFrameOverwritesEarlier) {
    ExifReader reader;
    ByteFile file(StartOfImage() + Section(0xC0, std::string("\x08\x01\xE0\x02\x80\x03", 6)) +
                  Section(0xC1, std::string("\x08\x00\x10\x00\x20\x01", 6)) + StartOfScan());
    ASSERT_TRUE(reader.ReadJpegSections(file.Stream()));
    EXPECT_EQ(reader.Info().imageHeight, 16);
    EXPECT_EQ(reader.Info().imageWidth, 32);
    EXPECT_EQ(reader.Info().isColor, 0);
    EXPECT_EQ(reader.Info().frameMarker, 0xC1);
}

// The file is closed at the end of the inner block, so the Make text and the thumbnail bytes
// checked afterwards must live in memory the reader holds.
TEST(JpegSections, ExifValuesAndThumbnailOutliveTheFile) {
    ExifBlockBuilder exif(true);
    exif.Root().Text(kMake, "NIKON CORPORATION").Next().Thumbnail("\xFF\xD8thumb\xFF\xD9");
    ExifReader reader;
    {
        ByteFile file(StartOfImage() + Section(kApp1, exif.Build()) + StartOfScan());
        ASSERT_TRUE(reader.ReadJpegSections(file.Stream()));
    }
    EXPECT_TRUE(reader.Info().hasExif);
    EXPECT_EQ(reader.MakerWord(0), "NIKON CORPORATION");
    ASSERT_NE(reader.Info().thumbnailOffset, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.Info().thumbnailOffset),
                          reader.Info().thumbnailLength),
              "\xFF\xD8thumb\xFF\xD9");
}

// A second good block replaces Make but leaves Model from the first, because the second has no
// Model: values merge and are not reset. A rejected second block keeps the first block's values,
// yet hasExif follows the last block and is false.
TEST(JpegSections, SecondExifBlockOverwritesAndDecidesHasExif) {
    ExifBlockBuilder first(false);
    first.Root().Text(kMake, "First").Text(kModel, "Model one");
    ExifBlockBuilder second(true);
    second.Root().Text(kMake, "Second");
    std::string broken = second.Build();
    // Changing this one byte of the second block makes the reader reject it with the error checked
    // below.
    broken[9] = 43;  // magic number
    const std::string head = StartOfImage() + Section(kApp1, first.Build());

    ExifReader overwritten;
    ByteFile twoGood(head + Section(kApp1, second.Build()) + StartOfScan());
    ASSERT_TRUE(overwritten.ReadJpegSections(twoGood.Stream()));
    EXPECT_EQ(overwritten.MakerWord(0), "Second");
    EXPECT_EQ(overwritten.ModelWord(0), "Model one");
    EXPECT_TRUE(overwritten.Info().hasExif);

    ExifReader rejected;
    ByteFile goodThenBroken(head + Section(kApp1, broken) + StartOfScan());
    ASSERT_TRUE(rejected.ReadJpegSections(goodThenBroken.Stream()));
    EXPECT_EQ(rejected.MakerWord(0), "First");
    EXPECT_FALSE(rejected.Info().hasExif);
    EXPECT_EQ(rejected.LastError(), "Invalid Exif start (1)");
}

// The table section claims more bytes than the file holds, so the walk fails, but the date and
// hasExif read from the EXIF block before it stay.
TEST(JpegSections, ValuesReadBeforeAFailureStay) {
    ExifBlockBuilder exif(false);
    exif.Root()
        .Text(kMake, "Canon")
        .SubDirectory(kExifDirectory)
        .Text(kDateTimeOriginal, "2008:05:30 15:56:01");
    ExifReader reader;
    ByteFile file(StartOfImage() + Section(kApp1, exif.Build()) + "\xFF\xDB" +
                  std::string("\0\x40", 2) + "cut");
    EXPECT_FALSE(reader.ReadJpegSections(file.Stream()));
    EXPECT_EQ(reader.LastError(), "Premature end of file?");
    EXPECT_EQ(reader.DateTimeText(), "2008:05:30 15:56:01");
    EXPECT_TRUE(reader.Info().hasExif);
}

struct HeadCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool found;
};

// Fills the file with 'x' so only the placed text can match; position plus the text's length is
// meant to stay within fileSize.
std::string WithTextAt(size_t position, size_t fileSize, const std::string& text) {
    std::string bytes(fileSize, 'x');
    bytes.replace(position, text.size(), text);
    return bytes;
}

// A photo's head is read from its descriptor in runs of the reader's own, not byte by byte
// from a stream: whatever the sizes of its sections, where they cross the end of what one read
// brought in, and wherever the file is cut, the walk gives what the stream's walk gives.
TEST(JpegSections, HeadReadInRunsGivesWhatTheStreamGives) {
    // The thumbnail's size sets the size of the EXIF block: 100 bytes keep it small, 20,000 put it
    // past the first read, and 65,300 bring it close to the largest length a JPEG section's
    // two-byte length field allows.
    auto exifWithThumbnail = [](size_t thumbnailBytes) {
        ExifBlockBuilder exif(false);
        exif.Root().SubDirectory(kExifDirectory).Text(kDateTimeOriginal, "2019:02:03 04:05:06");
        exif.Root().Next().Thumbnail(std::string(thumbnailBytes, 'T'));
        return Section(kApp1, exif.Build());
    };
    const std::string soi = StartOfImage();
    const std::string sos = StartOfScan();
    const std::string frame = Section(0xC0, std::string("\x08\x01\xE0\x02\x80\x03", 6));
    const std::string smallExif = exifWithThumbnail(100);
    const std::string exifPastFirstRead = exifWithThumbnail(20000);
    const std::string largestExif = exifWithThumbnail(65300);
    const std::string table4k = Section(kTable, std::string(4000, 'q'));
    const std::string table60k = Section(kTable, std::string(60000, 'q'));
    // A cut at 18,000 bytes lands inside the EXIF block, so there is no date; cutting 3,000 bytes
    // off the end lands inside the 4,000-byte table after it, so the date is already read; keeping
    // one byte of the scan section cuts inside its marker.
    const std::string whole = soi + exifPastFirstRead + table4k + frame + sos;
    const struct {
        const char* name;
        std::string bytes;
        bool read, dated;
    } cases[] = {
        {"whole head in the first read", soi + smallExif + frame + sos, true, true},
        {"EXIF block past the first read", whole, true, true},
        {"largest EXIF block, then more sections", soi + largestExif + table4k + frame + sos, true,
         true},
        {"many sections, each read on from the last", soi + smallExif + Repeated(table4k, 12) + sos,
         true, true},
        {"sections longer than the read beyond one", soi + table60k + table60k + smallExif + sos,
         true, true},
        {"cut inside the EXIF block past the first read", whole.substr(0, 18000), false, false},
        {"cut inside a section after the EXIF block", whole.substr(0, whole.size() - 3000), false,
         true},
        {"cut inside a marker after the first read",
         whole.substr(0, whole.size() - sos.size() + 1), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader streamed;
        ByteFile file(c.bytes);
        // The stream walk's outcome is pinned first, so a difference below comes from reading in
        // runs and not from a wrong expectation.
        ASSERT_EQ(streamed.ReadJpegSections(file.Stream()), c.read);
        ASSERT_EQ(streamed.DateTimeText().empty(), !c.dated);
        const MediaReading inRuns = ReadMediaBytes(c.bytes, "photo.jpg");
        EXPECT_EQ(inRuns.result,
                  c.read ? MediaReader::Result::kRead : MediaReader::Result::kUnreadable);
        // The run reader must match the stream walk on the date and on the exact error text, not
        // only on success or failure.
        EXPECT_EQ(inRuns.dateTime, streamed.DateTimeText());
        EXPECT_EQ(inRuns.lastError, streamed.LastError());
    }
}

// With the nine-byte "Photoshop", starts 0 to 1015 are found and 1016 is not, since 1015 plus 9 is
// 1024. A file shorter than that is searched as if padded with zero bytes, so "b" and two zero
// bytes match in "ab", and empty text is always found.
TEST(HeadContains, SearchesStartPositionsUpTo1015) {
    const HeadCase cases[] = {
        {"at the start", WithTextAt(0, 2000, "Photoshop"), "Photoshop", true},
        {"at byte 1000", WithTextAt(1000, 2000, "Photoshop"), "Photoshop", true},
        {"at byte 1015, the last start", WithTextAt(1015, 2000, "Photoshop"), "Photoshop", true},
        {"at byte 1016", WithTextAt(1016, 2000, "Photoshop"), "Photoshop", false},
        {"beyond the first kilobyte", WithTextAt(1500, 2000, "Photoshop"), "Photoshop", false},
        {"case matters", WithTextAt(10, 2000, "photoshop"), "Photoshop", false},
        {"file shorter than the text", "Photo", "Photoshop", false},
        {"short file holding the text", "xPhotoshop", "Photoshop", true},
        {"empty text in an empty file", "", "", true},
        {"empty text", "anything", "", true},
        {"the zero padding of a short file is searched too", "ab", std::string("b\0\0", 3), true},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        ByteFile file(c.bytes);
        EXPECT_EQ(reader.HeadContains(file.Stream(), c.text), c.found);
    }
}

}  // namespace
}  // namespace sorvane::testing
