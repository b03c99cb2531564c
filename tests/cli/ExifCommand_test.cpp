// sorvane-cli exif: one tab-separated line per photo or video; unreadable paths go to
// standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <sstream>
#include <string>

#include "cli/CommandLine.h"
#include "metadata/ExifTags.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// Writes the low byte first, matching the "II" byte order that the TIFF header declares, so 0x1234
// becomes the bytes 0x34 then 0x12.
std::string Little16(uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// The low half goes first and then the high half, so 0x00010002 becomes 02 00 01 00.
std::string Little32(uint32_t value) { return Little16(value & 0xFFFF) + Little16(value >> 16); }

// A 12-byte directory entry of tag, format and count; the last field holds the value itself when
// it fits and otherwise an offset from the start of the TIFF header.
std::string Entry(uint16_t tag, uint16_t format, uint32_t count, uint32_t field) {
    return Little16(tag) + Little16(format) + Little32(count) + Little32(field);
}

// A JPEG head whose EXIF block holds a maker, a date, an F-number, a focal length and an ISO
// speed in its first directory, with the longer values after it.
std::string PhotoHead(const std::string& maker = "Canon EOS") {
    const std::string make = maker + std::string(1, '\0');
    const std::string date("2017:06:25 09:08:07\0", 20);
    // The header takes 8 bytes, the entry count 2, the five entries 12 each and the next-directory
    // offset 4, so the longer values begin at 74.
    const uint32_t dataStart = 8 + 2 + 5 * 12 + 4;
    // Each rational is 8 bytes. With "Canon EOS" plus its terminator (10 bytes), the F-number sits
    // at 84, the focal length at 92 and the date at 100.
    const uint32_t fNumberAt = dataStart + static_cast<uint32_t>(make.size());
    const uint32_t focalAt = fNumberAt + 8;
    const uint32_t dateAt = focalAt + 8;
    std::string tiff = "II" + Little16(42) + Little32(8) + Little16(5);
    tiff += Entry(exif::kMake, exif::kAscii, static_cast<uint32_t>(make.size()), dataStart);
    tiff += Entry(exif::kFNumber, exif::kRational, 1, fNumberAt);
    // ISO 400 fits in the entry's field, so it is stored inline with no offset.
    tiff += Entry(exif::kIsoSpeedRatings, exif::kShort, 1, 400);
    tiff += Entry(exif::kDateTimeOriginal, exif::kAscii, 20, dateAt);
    tiff += Entry(exif::kFocalLength, exif::kRational, 1, focalAt);
    // This writes a next-directory offset of 0, so there is no second directory, followed by the
    // values in the order the offsets expect. 28/10 shows as F2.8 and 50/1 as 50.0mm.
    tiff += Little32(0) + make + Little32(28) + Little32(10) + Little32(50) + Little32(1) + date;
    const std::string block = std::string("Exif\0\0", 6) + tiff;
    // The APP1 length counts its own two bytes as well as the block, and it is written high byte
    // first as JPEG requires. The start-of-scan marker that follows ends the head.
    const size_t length = block.size() + 2;
    return std::string("\xFF\xD8\xFF\xE1", 4) + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + block + std::string("\xFF\xDA\0\2", 4);
}

struct CommandRun {
    int code;
    std::string out, err;
};

// Runs the command line in-process, with "exif" placed before the paths, and captures both streams
// and the exit code.
CommandRun Exif(const cli::Arguments& files) {
    cli::Arguments words{"exif"};
    words.insert(words.end(), files.begin(), files.end());
    std::ostringstream out, err;
    int code = cli::RunCommandLine(words, out, err);
    return {code, out.str(), err.str()};
}

// The columns are path, state, date, maker, model, F-number, focal length, ISO and message. The
// model stays empty because PhotoHead writes none.
TEST(ExifCommand, OneLinePerFileWithTheValuesTheProgramUses) {
    TempFolder folder;
    WriteFile(folder / "photo.jpg", PhotoHead());
    // Start-of-scan follows straight after start-of-image, so there is no EXIF block: the state is
    // "ok" and every value is empty. cut.jpg declares a 0x40-byte segment but holds three bytes,
    // so it fails with a message.
    WriteFile(folder / "plain.jpg", std::string("\xFF\xD8\xFF\xDA\0\2", 6));
    WriteFile(folder / "cut.jpg", std::string("\xFF\xD8\xFF\xDB\0\x40", 6) + "cut");
    WriteFile(folder / "notes.txt", "no photo");
    const CommandRun run = Exif(
        {folder / "photo.jpg", folder / "plain.jpg", folder / "cut.jpg", folder / "notes.txt"});
    EXPECT_EQ(run.code, cli::kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, folder / "photo.jpg" +
                           "\tok\t2017:06:25 09:08:07\tCanon EOS\t\tF2.8\t50.0mm\tISO400\t\n" +
                           folder / "plain.jpg" + "\tok\t\t\t\t\t\t\t\n" + folder / "cut.jpg" +
                           "\tfailed\t\t\t\t\t\t\tPremature end of file?\n" + folder / "notes.txt" +
                           "\tfailed\t\t\t\t\t\t\t\n");
}

// A missing file and a folder each give a "cannot open" line. The readable file is still printed,
// but the exit code reports the failure.
TEST(ExifCommand, UnopenablePathsAreReportedAndTheRestStillPrinted) {
    TempFolder folder;
    WriteFile(folder / "plain.jpg", std::string("\xFF\xD8\xFF\xDA\0\2", 6));
    const CommandRun run = Exif({folder / "missing.jpg", folder.Path(), folder / "plain.jpg"});
    EXPECT_EQ(run.code, cli::kExitFailure);
    EXPECT_EQ(run.out, folder / "plain.jpg" + "\tok\t\t\t\t\t\t\t\n");
    EXPECT_NE(run.err.find("cannot open " + folder / "missing.jpg"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot open " + folder.Path() + ":"), std::string::npos) << run.err;
}

// The same columns for every format the program reads (the metadata tests' fixtures).
TEST(ExifCommand, EveryFormatInTheSameColumns) {
    const std::string fixtures = SourceDir() + "/tests/metadata/fixtures/";
    const CommandRun run =
        Exif({fixtures + "photo.heic", fixtures + "photo.tif", fixtures + "phone.mov"});
    EXPECT_EQ(run.code, cli::kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              fixtures + "photo.heic" +
                  "\tok\t2022:03:04 05:06:07\tCanon\tCanon EOS R5\tF2.8\t50.0mm\tISO400\t\n" +
                  fixtures + "photo.tif" +
                  "\tok\t2018:09:10 11:12:13\tNIKON CORPORATION\tNIKON D850\tF5.6\t24.0mm"
                  "\tISO64\t\n" +
                  fixtures + "phone.mov" +
                  "\tok\t2021:06:05 18:30:12\tApple\tiPhone 12 Pro\t\t\t\t\n");
}

// A tab or a line break inside a text, or in a file name, would split the line's columns.
TEST(ExifCommand, ControlBytesInATextAreShownEscaped) {
    TempFolder folder;
    // The backslash is escaped as well, so the tab's escape cannot be confused with a literal
    // backslash followed by "t".
    const std::string name = "odd\tname\\.jpg";
    WriteFile(folder / name, PhotoHead("Can\ton\nEOS\x01\x7F"));
    const CommandRun run = Exif({folder / name});
    EXPECT_EQ(run.code, cli::kExitOk);
    // Tab and line break appear as \t and \n, and other control bytes as \x followed by lowercase
    // hex.
    EXPECT_EQ(run.out, folder.Path() + "/odd\\tname\\\\.jpg" +
                           "\tok\t2017:06:25 09:08:07\tCan\\ton\\nEOS\\x01\\x7f\t\tF2.8\t50.0mm"
                           "\tISO400\t\n");
}

// A named pipe would block a reader that opened it plainly until a writer came.
TEST(ExifCommand, NamedPipeAnswersAtOnceWithNoValue) {
    TempFolder folder;
    const std::string pipe = folder / "pipe.jpg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // Running the command on another thread lets the test notice a hang within ten seconds instead
    // of blocking forever.
    auto run = std::async(std::launch::async, [&] { return Exif({pipe}); });
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "exif blocked on a named pipe";
        // Opening the other end lets the blocked reader go on, so the test can end.
        close(open(pipe.c_str(), O_WRONLY));
    }
    const CommandRun result = run.get();
    EXPECT_EQ(result.code, cli::kExitFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "sorvane-cli: cannot open " + pipe + ": not a regular file\n");
}

TEST(ExifCommand, NeedsAFile) {
    const CommandRun run = Exif({});
    EXPECT_EQ(run.code, cli::kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("exif FILE..."), std::string::npos) << run.err;
}

}  // namespace
}  // namespace sorvane::testing
