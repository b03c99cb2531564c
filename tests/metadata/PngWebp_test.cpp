// PNG eXIf chunks and WebP EXIF chunks, built byte by byte: where the chunk may lie, the
// optional "Exif" header, and chunk sizes that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"

namespace sorvane::testing {
namespace {

std::string Tiff() {
    ExifBlockBuilder tiff(true);
    tiff.Root().Text(kMake, "Apple").Text(kDateTimeOriginal, "2023:01:02 03:04:05");
    return tiff.BuildTiff();
}

const std::string kExifHeader("Exif\0\0", 6);
const char* const kDate = "2023:01:02 03:04:05";

// A PNG chunk: length, type, data and a CRC the reader does not check.
std::string Chunk(const std::string& type, const std::string& data) {
    return Big32(static_cast<uint32_t>(data.size())) + type + data + Big32(0);
}

std::string Png(const std::string& chunks) {
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR", std::string(13, '\1')) + chunks + Chunk("IEND", "");
}

TEST(PngWebp, PngExifChunk) {
    ExpectReadings(
        {
            {"before IDAT",
             Png(Chunk("pHYs", "123456789") + Chunk("eXIf", Tiff()) + Chunk("IDAT", "x")),
             MediaReader::Result::kRead, kDate},
            {"with the Exif header", Png(Chunk("eXIf", kExifHeader + Tiff()) + Chunk("IDAT", "x")),
             MediaReader::Result::kRead, kDate},
            // The image data is not read through: an eXIf chunk after it is not looked for.
            {"after IDAT", Png(Chunk("IDAT", "x") + Chunk("eXIf", Tiff())),
             MediaReader::Result::kRead, ""},
            {"no eXIf", Png(Chunk("IDAT", "x")), MediaReader::Result::kRead, ""},
            {"chunk longer than the file", Png("").substr(0, 33) + Big32(500) + "eXIf" + Tiff(),
             MediaReader::Result::kUnreadable, ""},
            {"length beyond 2^31", "\x89PNG\r\n\x1A\n" + Big32(0x80000000) + "eXIf" + Tiff(),
             MediaReader::Result::kUnreadable, ""},
            {"empty eXIf", Png(Chunk("eXIf", "") + Chunk("IDAT", "x")),
             MediaReader::Result::kUnreadable, ""},
            {"signature alone", "\x89PNG\r\n\x1A\n", MediaReader::Result::kRead, ""},
        },
        "screen.png");
}

std::string RiffChunk(const std::string& code, const std::string& data) {
    const std::string padding = data.size() % 2 == 1 ? std::string(1, '\0') : "";
    return code + Little32(static_cast<uint32_t>(data.size())) + data + padding;
}

std::string Webp(const std::string& chunks, uint32_t extraRiffSize = 0) {
    return "RIFF" + Little32(static_cast<uint32_t>(4 + chunks.size()) + extraRiffSize) + "WEBP" +
           chunks;
}

TEST(PngWebp, WebpExifChunk) {
    const std::string vp8x = RiffChunk("VP8X", std::string(10, '\0'));
    // An odd-sized image chunk: the next chunk starts after its padding byte.
    const std::string image = RiffChunk("VP8 ", "odd size");
    const std::string oddImage = RiffChunk("VP8L", "odd");
    ExpectReadings(
        {
            {"bare TIFF after the image", Webp(vp8x + image + RiffChunk("EXIF", Tiff())),
             MediaReader::Result::kRead, kDate},
            {"with the Exif header after an odd-sized chunk",
             Webp(vp8x + oddImage + RiffChunk("EXIF", kExifHeader + Tiff())),
             MediaReader::Result::kRead, kDate},
            {"RIFF size larger than the file", Webp(vp8x + RiffChunk("EXIF", Tiff()), 4096),
             MediaReader::Result::kRead, kDate},
            {"no EXIF chunk", Webp(vp8x + image), MediaReader::Result::kRead, ""},
            {"EXIF past the RIFF size",
             "RIFF" + Little32(4 + static_cast<uint32_t>(vp8x.size())) + "WEBP" + vp8x +
                 RiffChunk("EXIF", Tiff()),
             MediaReader::Result::kRead, ""},
            {"chunk longer than the file", Webp(vp8x + "EXIF" + Little32(5000) + Tiff()),
             MediaReader::Result::kUnreadable, ""},
        },
        "x.webp");
}

}  // namespace
}  // namespace sorvane::testing
