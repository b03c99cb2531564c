// Which reader a file gets: by its name for the photo-and-video list, by its first bytes for
// the reading itself.
#include <gtest/gtest.h>

#include <string>

#include "metadata/ContainerKind.h"
#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/MediaReading.h"

namespace sorvane::testing {
namespace {

// Extensions match without regard to case; a trailing extra extension such as .bak gives unknown,
// and a bare word equal to an extension is unknown, except that the JPG rule looks only at the
// last three letters, so noDotJPG counts.
TEST(ContainerKind, NamesOfThePhotoAndVideoList) {
    struct NameCase {
        const char* name;
        ContainerKind kind;
    };
    const NameCase cases[] = {
        {"a.jpg", ContainerKind::kJpeg},
        {"B.JpG", ContainerKind::kJpeg},
        {"noDotJPG", ContainerKind::kJpeg},  // the engine's JPG rule: the last three letters
        {"c.jpeg", ContainerKind::kJpeg},
        {"d.JPE", ContainerKind::kJpeg},
        {"e.Jfif", ContainerKind::kJpeg},
        {"f.jpeg.bak", ContainerKind::kUnknown},
        {"jfif", ContainerKind::kUnknown},
        {"IMG_1.HEIC", ContainerKind::kHeif},
        {"x.heif", ContainerKind::kHeif},
        {"x.hif", ContainerKind::kHeif},
        {"x.AVIF", ContainerKind::kHeif},
        {"scan.tif", ContainerKind::kTiff},
        {"scan.TIFF", ContainerKind::kTiff},
        {"DSC_0001.NEF", ContainerKind::kTiff},
        {"x.dng", ContainerKind::kTiff},
        {"x.cr2", ContainerKind::kTiff},
        {"x.nrw", ContainerKind::kTiff},
        {"x.arw", ContainerKind::kTiff},
        {"x.srf", ContainerKind::kTiff},
        {"x.sr2", ContainerKind::kTiff},
        {"x.pef", ContainerKind::kTiff},
        {"x.srw", ContainerKind::kTiff},
        {"P1010001.ORF", ContainerKind::kTiff},
        {"P1000001.RW2", ContainerKind::kTiff},
        {"x.rwl", ContainerKind::kTiff},
        {"x.3fr", ContainerKind::kTiff},
        {"x.erf", ContainerKind::kTiff},
        {"x.kdc", ContainerKind::kTiff},
        {"x.dcr", ContainerKind::kTiff},
        {"x.mos", ContainerKind::kTiff},
        {"x.iiq", ContainerKind::kTiff},
        {"IMG_0001.CR3", ContainerKind::kCr3},
        {"DSCF0001.RAF", ContainerKind::kRaf},
        {"screen.png", ContainerKind::kPng},
        {"x.webp", ContainerKind::kWebp},
        {"clip.mp4", ContainerKind::kVideo},
        {"IMG_0001.MOV", ContainerKind::kVideo},
        {"x.m4v", ContainerKind::kVideo},
        {"x.3gp", ContainerKind::kVideo},
        {"x.3g2", ContainerKind::kVideo},
        {"x.qt", ContainerKind::kVideo},
        {"notes.txt", ContainerKind::kUnknown},
        {"heic", ContainerKind::kUnknown},
        {".mov", ContainerKind::kVideo},
        {"trip.mov/notes", ContainerKind::kUnknown},  // the dot is the folder's
        {"x.mov.bak", ContainerKind::kUnknown},
        {"x.mp44", ContainerKind::kUnknown},
        {"", ContainerKind::kUnknown},
    };
    // A name that is only a dot and extension still maps, while a dot belonging to a folder in the
    // path does not.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ContainerKindOfName(c.name), c.kind);
        // IsPhotoOrVideoName must be true exactly when the name maps to a known kind, so the two
        // functions cannot disagree.
        EXPECT_EQ(IsPhotoOrVideoName(c.name), c.kind != ContainerKind::kUnknown);
    }
}

// An ftyp box: the four-letter major brand, a zero 32-bit minor version, then the compatible
// brands four letters each; Ftyp("avif", "mif1") is 20 bytes with size field 20.
std::string Ftyp(const std::string& major, const std::string& compatible) {
    return Box("ftyp", major + Big32(0) + compatible);
}

TEST(ContainerKind, FirstBytesOfEachFormat) {
    struct HeadCase {
        const char* name;
        std::string head;
        ContainerKind kind;
    };
    // Heads built as std::string with an explicit length keep their embedded zero bytes; a plain
    // literal would stop at the first one. A head differing from classic TIFF in its third byte is
    // unknown, a RIFF head is WebP only with the WEBP form type, and ftyp heads go by brand, where
    // a compatible brand alone can make a file HEIF. Without ftyp, a leading wide or moov box
    // marks a QuickTime video.
    const HeadCase cases[] = {
        {"JPEG", "\xFF\xD8\xFF\xE1", ContainerKind::kJpeg},
        {"TIFF II", std::string("II*\0\x08\0\0\0", 8), ContainerKind::kTiff},
        {"TIFF MM", std::string("MM\0*\0\0\0\x08", 8), ContainerKind::kTiff},
        {"ORF IIRO", "IIRO" + Little32(8), ContainerKind::kTiff},
        {"ORF MMOR", std::string("MMOR\0\0\0\x08", 8), ContainerKind::kTiff},
        {"ORF IISR", "IISR" + Little32(8), ContainerKind::kTiff},
        {"RW2", std::string("IIU\0\x18\0\0\0", 8), ContainerKind::kTiff},
        {"BigTIFF is not read", std::string("II+\0\x08\0", 6), ContainerKind::kUnknown},
        {"RAF", "FUJIFILMCCD-RAW 0201", ContainerKind::kRaf},
        {"PNG", "\x89PNG\r\n\x1A\n", ContainerKind::kPng},
        {"WebP", "RIFF" + Little32(16) + "WEBPVP8 ", ContainerKind::kWebp},
        {"RIFF but WAVE", "RIFF" + Little32(16) + "WAVEfmt ", ContainerKind::kUnknown},
        {"HEIC", Ftyp("heic", "mif1heic"), ContainerKind::kHeif},
        {"AVIF", Ftyp("avif", "mif1"), ContainerKind::kHeif},
        {"HEIF by a compatible brand", Ftyp("MiHE", "mif1miaf"), ContainerKind::kHeif},
        {"CR3", Ftyp("crx ", "crx isom"), ContainerKind::kCr3},
        {"MP4", Ftyp("isom", "isomiso2avc1mp41"), ContainerKind::kVideo},
        {"QuickTime", Ftyp("qt  ", "qt  "), ContainerKind::kVideo},
        {"3GPP", Ftyp("3gp4", "3gp4isom"), ContainerKind::kVideo},
        {"QuickTime without ftyp", BoxHeader("wide", 8) + BoxHeader("mdat", 8),
         ContainerKind::kVideo},
        {"moov first", BoxHeader("moov", 8), ContainerKind::kVideo},
        {"text", "hello, world", ContainerKind::kUnknown},
        {"empty", "", ContainerKind::kUnknown},
        {"one byte", "\xFF", ContainerKind::kUnknown},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The head is given as raw bytes and a length, so the empty and one-byte heads must give
        // unknown without reading past their end.
        EXPECT_EQ(
            ContainerKindOfHead(reinterpret_cast<const uint8_t*>(c.head.data()), c.head.size()),
            c.kind);
    }
}

}  // namespace
}  // namespace sorvane::testing
