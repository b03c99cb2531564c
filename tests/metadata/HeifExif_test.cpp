// HEIF images built box by box: the Exif item found through iinf and iloc wherever its
// extents lie, and damaged layouts read without a fault and without a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// An Exif item's content: the offset of the TIFF header after these four bytes, and the
// block with its "Exif" header in front, as phones write it.
std::string ExifItem(bool bigEndian = false) {
    ExifBlockBuilder exif(bigEndian);
    exif.Root()
        .Text(kMake, "Apple")
        .SubDirectory(kExifDirectory)
        .Text(kDateTimeOriginal, "2021:04:11 15:47:53");
    exif.Root().Short(kIsoSpeedRatings, 250);
    return Big32(6) + exif.Build();
}

std::string Ftyp() { return Box("ftyp", std::string("heic") + Big32(0) + "mif1heic"); }

std::string Infe(uint8_t version, uint32_t id, const std::string& type) {
    const std::string itemId = version == 2 ? Big16(static_cast<uint16_t>(id)) : Big32(id);
    return FullBox("infe", version, itemId + Big16(0) + type + std::string(1, '\0'));
}

// iinf with a picture item 1 and the Exif item 2.
std::string Iinf(uint8_t infeVersion = 2) {
    return FullBox("iinf", 0,
                   Big16(2) + Infe(infeVersion, 1, "hvc1") + Infe(infeVersion, 2, "Exif"));
}

struct Extent {
    uint64_t offset, length;
};

// An iloc box of the given version whose offsets and lengths take fieldBytes (4 or 8) each;
// item 1 has one extent at 0, item 2 the extents given, from the construction method given
// (0: file offsets, 1: offsets in idat).
std::string Iloc(uint8_t version, int fieldBytes, uint16_t construction,
                 const std::vector<Extent>& extents) {
    auto field = [fieldBytes](uint64_t value) {
        return fieldBytes == 8 ? Big64(value) : Big32(static_cast<uint32_t>(value));
    };
    auto itemId = [version](uint32_t id) {
        return version < 2 ? Big16(static_cast<uint16_t>(id)) : Big32(id);
    };
    const auto sizes = static_cast<char>(fieldBytes << 4 | fieldBytes);
    std::string payload = std::string(1, sizes) + std::string(1, '\0');  // base offset size 0
    payload += version < 2 ? Big16(2) : Big32(2);
    payload +=
        itemId(1) + (version == 0 ? "" : Big16(0)) + Big16(0) + Big16(1) + field(0) + field(1);
    payload += itemId(2) + (version == 0 ? "" : Big16(construction)) + Big16(0) +
               Big16(static_cast<uint16_t>(extents.size()));
    for (const Extent& extent : extents) payload += field(extent.offset) + field(extent.length);
    return FullBox("iloc", version, payload);
}

std::string Meta(const std::string& children) {
    return FullBox("meta", 0,
                   FullBox("hdlr", 0, Big32(0) + "pict" + std::string(13, '\0')) + children);
}

void ExpectExifValues(const MediaReading& reading) {
    ExpectValues(reading,
                 {ContainerKind::kHeif, "2021:04:11 15:47:53", "Apple", "", "", "", "ISO250"});
    EXPECT_TRUE(reading.hasExif);
}

// The head of a file whose Exif item follows it: ftyp, meta with the extent pointing at
// exifAt, and whatever comes after meta.
std::string HeadWithExifAt(uint64_t exifAt, int fieldBytes, uint8_t ilocVersion = 1) {
    return Ftyp() + Meta(Iinf() + Iloc(ilocVersion, fieldBytes, 0,
                                       {{exifAt, static_cast<uint64_t>(ExifItem().size())}}));
}

TEST(HeifExif, ItemRightAfterMeta) {
    for (uint8_t version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        std::string head = HeadWithExifAt(0, 4, version);
        head = HeadWithExifAt(head.size() + 8, 4, version);
        ExpectExifValues(ReadMediaBytes(head + Box("mdat", ExifItem()), "IMG.HEIC"));
    }
}

// Gigabytes of image data before the Exif item: only the head and the item are read.
TEST(HeifExif, ItemAtTheEndOfAHugeFileIsReadWithoutTheMediaData) {
    constexpr uint64_t kMediaBytes = 5ull << 30;
    TempFolder folder;
    std::string head = HeadWithExifAt(0, 8);
    const uint64_t mdatAt = head.size();
    const uint64_t exifAt = mdatAt + 16 + kMediaBytes;
    head = HeadWithExifAt(exifAt, 8);
    const std::string item = ExifItem(true);
    const uint64_t mdatSize = 16 + kMediaBytes + item.size();
    WriteSparseFile(folder / "big.heic", exifAt + item.size(),
                    {{0, head + LargeBoxHeader("mdat", mdatSize)}, {exifAt, item}});
    const MediaReading reading = ReadMedia(folder / "big.heic");
    ExpectExifValues(reading);
    EXPECT_LT(reading.bytesRead, kReadLimit);
}

TEST(HeifExif, ItemInIdatAndInSeveralExtents) {
    const std::string item = ExifItem();
    const size_t half = item.size() / 2;
    const std::string idat = Box("idat", "pad" + item);
    struct LayoutCase {
        const char* name;
        std::string file;
    };
    // In idat: offsets count from idat's payload.
    const std::string inIdat =
        Ftyp() + Meta(Iinf(3) + Iloc(1, 4, 1, {{3, static_cast<uint64_t>(item.size())}}) + idat);
    // Two extents in idat, the second of length 0: to the end of idat.
    const std::string idatPieces =
        Ftyp() + Meta(Iinf() + Iloc(2, 8, 1, {{3, half}, {3 + half, 0}}) + idat);
    // Two extents in the file, the second before the first.
    auto twoExtents = [&](uint64_t mdatPayload) {
        return Ftyp() + Meta(Iinf() + Iloc(1, 4, 0,
                                           {{mdatPayload + item.size() - half, half},
                                            {mdatPayload, item.size() - half}}));
    };
    const uint64_t mdatPayload = twoExtents(0).size() + 8;
    const std::string inFile =
        twoExtents(mdatPayload) + Box("mdat", item.substr(half) + item.substr(0, half));
    for (const LayoutCase& c : {LayoutCase{"one extent in idat, infe version 3", inIdat},
                                LayoutCase{"extents in idat, a length 0 to its end", idatPieces},
                                LayoutCase{"two extents in the file", inFile}}) {
        SCOPED_TRACE(c.name);
        ExpectExifValues(ReadMediaBytes(c.file, "x.heif"));
    }
}

TEST(HeifExif, ItemWithoutTheExifHeaderOrWithAnOffsetOfZero) {
    ExifBlockBuilder exif(false);
    exif.Root().Text(kMake, "Nokia");
    const std::string tiff = exif.BuildTiff();
    for (const std::string& item :
         {Big32(0) + tiff, Big32(0) + std::string("Exif\0\0", 6) + tiff, Big32(3) + "xyz" + tiff}) {
        const std::string head = HeadWithExifAt(0, 4);
        const std::string file =
            Ftyp() +
            Meta(Iinf() + Iloc(1, 4, 0, {{head.size() + 8, static_cast<uint64_t>(item.size())}})) +
            Box("mdat", item);
        EXPECT_EQ(ReadMediaBytes(file, "x.heif").make, "Nokia");
    }
}

TEST(HeifExif, FileWithoutExifIsReadWithNoValue) {
    const std::string noExifItem =
        Ftyp() + Meta(FullBox("iinf", 0, Big16(1) + Infe(2, 1, "hvc1")) + Iloc(1, 4, 0, {{0, 1}})) +
        Box("mdat", "x");
    const std::string noMeta = Ftyp() + Box("mdat", "x");
    for (const std::string& file : {noExifItem, noMeta}) {
        const MediaReading reading = ReadMediaBytes(file, "x.heic");
        EXPECT_EQ(reading.result, MediaReader::Result::kRead);
        EXPECT_EQ(reading.dateTime, "");
        EXPECT_FALSE(reading.hasExif);
    }
}

TEST(HeifExif, DamagedLayoutsGiveNoValue) {
    const std::string item = ExifItem();
    const std::string head = HeadWithExifAt(0, 4);
    const uint64_t itemAt = head.size() + 8;
    auto withIloc = [&](const std::string& iloc) {
        return Ftyp() + Meta(Iinf() + iloc) + Box("mdat", item);
    };
    std::string oddFieldSize = Iloc(1, 4, 0, {{itemAt, item.size()}});
    // Items of 65,535 extents whose fields all have size 0, so that an extent takes no byte of
    // the box: only the walk budget ends them, whether they are walked past (item 1) or the
    // Exif item's (2).
    auto emptyExtents = [](uint16_t itemId) {
        std::string entries = std::string(2, '\0') + Big16(1000);
        for (int i = 0; i < 1000; ++i)
            entries += Big16(itemId) + Big16(0) + Big16(0) + Big16(0xFFFF);
        return entries;
    };
    oddFieldSize[12] = 0x34;  // offsets of 3 bytes
    // Offsets and lengths of 4 bytes, base offsets of 8: item 1's base offset leaves no room for
    // its extent's offset.
    auto ilocWithBase = [&](uint64_t firstBase, uint32_t exifAt) {
        return FullBox("iloc", 1,
                       std::string("\x44\x80", 2) + Big16(2) + Big16(1) + Big16(0) + Big16(0) +
                           Big64(firstBase) + Big16(1) + Big32(1) + Big32(1) + Big16(2) +
                           Big16(0) + Big16(0) + Big64(0) + Big16(1) + Big32(exifAt) +
                           Big32(static_cast<uint32_t>(item.size())));
    };
    const auto exifAt = static_cast<uint32_t>(withIloc(ilocWithBase(0, 0)).size() - item.size());
    ASSERT_EQ(ReadMediaBytes(withIloc(ilocWithBase(0, exifAt)), "x.heic").dateTime,
              "2021:04:11 15:47:53");
    ExpectUnreadable(
        {
            {"extent past the end of the file",
             withIloc(Iloc(1, 4, 0, {{itemAt, item.size() + 1}}))},
            {"extent starting past the end", withIloc(Iloc(1, 8, 0, {{1ull << 40, 10}}))},
            {"extent offset overflowing 64 bits", withIloc(Iloc(1, 8, 0, {{~0ull, 2}}))},
            {"field size 3", withIloc(oddFieldSize)},
            {"Exif item not in iloc",
             Ftyp() + Meta(Iinf() + FullBox("iloc", 1, std::string(4, '\0')))},
            {"idat extent without idat", withIloc(Iloc(1, 4, 1, {{0, 10}}))},
            {"items of many extents of no bytes", withIloc(FullBox("iloc", 1, emptyExtents(1)))},
            {"Exif item of many extents of no bytes", withIloc(FullBox("iloc", 1, emptyExtents(2)))},
            {"other item's offset overflowing 64 bits", withIloc(ilocWithBase(~0ull, exifAt))},
            {"TIFF offset past the item",
             Ftyp() + Meta(Iinf() + Iloc(1, 4, 0, {{itemAt, 8}})) + Box("mdat", Big32(9) + "abcd")},
            {"meta box longer than the file", Ftyp() + BoxHeader("meta", 1000) + "short"},
            {"box smaller than its header", Ftyp() + BoxHeader("meta", 4) + "more bytes"},
            {"64-bit size smaller than its header", Ftyp() + LargeBoxHeader("meta", 15) + "more"},
        },
        "x.heic");
}

}  // namespace
}  // namespace sorvane::testing
