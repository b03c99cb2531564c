// Videos built box by box: the capture time from Apple's keys or the movie header, wherever
// moov lies, and damaged or endless layouts read without a fault and within the read limit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tests/metadata/ContainerBytes.h"
#include "tests/metadata/ExifBlockBuilder.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// Seconds from 1904 to 2020-07-08 09:10:11 UTC.
constexpr uint64_t k2020 = 2082844800ull + 1594199411ull;

// The tests compare times in UTC.
class VideoTags : public ::testing::Test {
protected:
    // Movie header seconds are turned into calendar text. The expected texts assume UTC, so TZ is
    // set and tzset applies it to the C library's time functions in this process.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    // Puts back the zone the process had, so later tests see their own setting again.
    void TearDown() override {
        if (previousZone_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", previousZone_.c_str(), 1);
        }
        tzset();
    }

private:
    // Empty when TZ was not set, in which case TearDown unsets it.
    std::string previousZone_;
};

// An ftyp box: major brand, minor version 512, then the list of compatible brands.
std::string Ftyp() { return Box("ftyp", std::string("isom") + Big32(512) + "isomiso2mp41"); }

// Version 1 writes the creation time, modification time and duration in 64 bits. Version 0 writes
// them in 32 bits and cuts the creation time to 32 bits. The modification time is 5 seconds later,
// so reading the wrong field would show up as a 5-second error. The timescale follows, then 80
// zero bytes for the rest.
std::string Mvhd(uint8_t version, uint64_t creation) {
    const std::string time =
        version == 1 ? Big64(creation) : Big32(static_cast<uint32_t>(creation));
    const std::string later =
        version == 1 ? Big64(creation + 5) : Big32(static_cast<uint32_t>(creation + 5));
    const std::string duration = version == 1 ? Big64(1000) : Big32(1000);
    return FullBox("mvhd", version, time + later + Big32(1000) + duration + std::string(80, '\0'));
}

using Keys = std::vector<std::pair<std::string, std::string>>;

// The keys box gives a count, then each entry as its size (8 plus the name length), "mdta" and the
// name. ilst holds one box per key, whose type is the key's 1-based index. Each wraps a data box
// of value type, a zero locale and the value.
std::string KeysAndItems(const Keys& keys, uint32_t valueType = 1) {
    std::string names = Big32(static_cast<uint32_t>(keys.size()));
    std::string items;
    for (size_t i = 0; i < keys.size(); ++i) {
        // For "com.apple.quicktime.make", 24 characters long, the entry size is 32.
        names += Big32(static_cast<uint32_t>(8 + keys[i].first.size())) + "mdta" + keys[i].first;
        items += Box(Big32(static_cast<uint32_t>(i + 1)),
                     Box("data", Big32(valueType) + Big32(0) + keys[i].second));
    }
    return FullBox("keys", 0, names) + Box("ilst", items);
}

// QuickTime's meta box (no version and flags), as an iPhone writes it into moov.
std::string QuickTimeMeta(const Keys& keys, uint32_t valueType = 1) {
    // Here meta is a plain box holding an hdlr with handler type mdta, then the keys and items.
    return Box("meta", FullBox("hdlr", 0, Big32(0) + "mdta" + std::string(12, '\0')) +
                           KeysAndItems(keys, valueType));
}

// The ISO full box meta, here inside the user data.
std::string IsoMetaInUserData(const Keys& keys) {
    // Here meta is a full box, with version and flags, inside udta. The reader must take both meta
    // forms.
    return Box("udta", FullBox("meta", 0,
                               FullBox("hdlr", 0, Big32(0) + "mdta" + std::string(12, '\0')) +
                                   KeysAndItems(keys)));
}

// The location key comes first, so the reader has to pass over a key it does not use. The creation
// date carries a +0900 offset.
const Keys kIphone = {{"com.apple.quicktime.location.ISO6709", "+37.5665+126.9780/"},
                      {"com.apple.quicktime.make", "Apple"},
                      {"com.apple.quicktime.model", "iPhone 13 Pro"},
                      {"com.apple.quicktime.creationdate", "2022-02-16T12:55:41+0900"}};

// moov comes after mdat, as in the phone videos these tests model.
std::string Movie(const std::string& moovChildren) {
    return Ftyp() + Box("mdat", "frames") + Box("moov", moovChildren);
}

// Both header versions must give the same text. k2020 counts from 1904, so 2082844800 seconds are
// taken off to reach 1970.
TEST_F(VideoTags, MovieHeaderTimeOfEitherVersion) {
    for (uint8_t version : {0, 1}) {
        SCOPED_TRACE(version);
        ExpectValues(ReadMediaBytes(Movie(Mvhd(version, k2020) + Box("trak", "x")), "clip.mp4"),
                     {ContainerKind::kVideo, "2020:07:08 09:10:11", "", "", "", "", ""});
    }
}

// The cases give no time below 2082844800 (0 included), a time for the largest 32-bit value, and
// no time for 64-bit values past year 9999.
TEST_F(VideoTags, NoTimeForZeroOrBefore1970) {
    struct TimeCase {
        uint8_t version;
        uint64_t creation;
        const char* dateTime;
    };
    const TimeCase cases[] = {
        {0, 0, ""},
        {0, 1000, ""},        // 1904
        {0, 2082844799, ""},  // the last second of 1969
        {0, 2082844800, "1970:01:01 00:00:00"},
        {0, 0xFFFFFFFF, "2040:02:06 06:28:15"},    // the last 32-bit time
        {1, 0xFFFFFFFFFFFFFFFF, ""},               // beyond any calendar
        {1, 2082844800ull + 253402300800ull, ""},  // the year 10000
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.creation);
        const MediaReading reading = ReadMediaBytes(Movie(Mvhd(c.version, c.creation)), "a.mov");
        // A missing time is not damage: the file still counts as read.
        EXPECT_EQ(reading.result, MediaReader::Result::kRead);
        EXPECT_EQ(reading.dateTime, c.dateTime);
    }
}

// The creationdate key wins over the movie header whether it comes before or after mvhd. It must
// also be found in either meta form.
TEST_F(VideoTags, AppleKeysWinOverTheMovieHeader) {
    struct KeysCase {
        const char* name;
        std::string file;
    };
    const KeysCase cases[] = {
        {"keys in moov's meta", Movie(Mvhd(0, k2020) + QuickTimeMeta(kIphone))},
        {"keys before the movie header", Movie(QuickTimeMeta(kIphone) + Mvhd(0, k2020))},
        {"keys in the user data's meta", Movie(Mvhd(0, k2020) + IsoMetaInUserData(kIphone))},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaReading reading = ReadMediaBytes(c.file, "IMG_0001.MOV");
        EXPECT_EQ(reading.result, MediaReader::Result::kRead);
        EXPECT_EQ(reading.dateTime, "2022:02:16 12:55:41") << "as written, offset not applied";
        EXPECT_EQ(reading.make, "Apple");
        EXPECT_EQ(reading.model, "iPhone 13 Pro");
    }
}

// Only a full date with dashes and a full time with colons counts, separated by "T" or a blank. A
// zone and a fraction are dropped. Any other form falls back to the movie header's time.
TEST_F(VideoTags, CreationDateForms) {
    struct DateCase {
        const char* written;
        const char* dateTime;
    };
    const DateCase cases[] = {
        {"2019-08-03T14:22:47+0200", "2019:08:03 14:22:47"},
        {"2019-08-03T14:22:47Z", "2019:08:03 14:22:47"},
        {"2019-08-03T14:22:47.123-07:00", "2019:08:03 14:22:47"},
        {"2019-08-03 14:22:47", "2019:08:03 14:22:47"},
        // Not a full time: the movie header's time is used.
        {"2019-08-03", "2020:07:08 09:10:11"},
        {"2019/08/03T14:22:47", "2020:07:08 09:10:11"},
        {"2019-08-03T14:2a:47", "2020:07:08 09:10:11"},
        {"", "2020:07:08 09:10:11"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string file = Movie(
            Mvhd(0, k2020) + QuickTimeMeta({{"com.apple.quicktime.creationdate", c.written}}));
        EXPECT_EQ(ReadMediaBytes(file, "a.mov").dateTime, c.dateTime);
    }
}

// Key texts are cut at the first NUL and to 31 characters, like EXIF texts. The software key is
// ignored, and with no mvhd there is no time.
TEST_F(VideoTags, KeyTextsFollowTheExifTextRules) {
    const std::string file =
        Movie(QuickTimeMeta({{"com.apple.quicktime.make", std::string(40, 'M')},
                             {"com.apple.quicktime.model", std::string("Pixel\0junk", 10)},
                             {"com.apple.quicktime.software", "16.3"}}));
    const MediaReading reading = ReadMediaBytes(file, "a.mov");
    EXPECT_EQ(reading.make, std::string(31, 'M'));
    EXPECT_EQ(reading.model, "Pixel");
    EXPECT_EQ(reading.dateTime, "");
}

TEST_F(VideoTags, ItemsThatNameNoKnownKeyAreSkipped) {
    auto item = [](uint32_t index, uint32_t type, const std::string& value) {
        return Box(Big32(index), Box("data", Big32(type) + Big32(0) + value));
    };
    // The single key entry: size 8 + 24, "mdta", then the 24-character name.
    const std::string keys =
        FullBox("keys", 0, Big32(1) + Big32(8 + 24) + "mdta" + "com.apple.quicktime.make");
    // Item 1 holds an integer (type 21), not a text; items 0 and 5 have no key.
    const std::string items =
        Box("ilst", item(1, 21, "Apple") + item(0, 1, "Zero") + item(5, 1, "Five"));
    const std::string file = Movie(
        Mvhd(0, k2020) + Box("meta", FullBox("hdlr", 0, std::string(20, '\0')) + keys + items));
    // Item 1's type is not taken as text, so make stays empty. Items 0 and 5 match no key. The
    // time still comes from mvhd.
    const MediaReading reading = ReadMediaBytes(file, "a.mov");
    EXPECT_EQ(reading.result, MediaReader::Result::kRead);
    EXPECT_EQ(reading.make, "");
    EXPECT_EQ(reading.dateTime, "2020:07:08 09:10:11");
}

// The walk must handle moov before mdat, no ftyp, and a size of 0 reaching the end of the file. It
// must also handle a 64-bit size (22 = 16 header bytes + "frames") and four zero bytes after
// moov's last child.
TEST_F(VideoTags, BoxLayouts) {
    const std::string moov = Box("moov", Mvhd(0, k2020));
    ExpectReadings(
        {
            {"moov first", Ftyp() + moov + Box("mdat", "frames"), MediaReader::Result::kRead,
             "2020:07:08 09:10:11"},
            {"QuickTime without ftyp", Box("wide", "") + Box("mdat", "frames") + moov,
             MediaReader::Result::kRead, "2020:07:08 09:10:11"},
            {"moov of size 0, to the end of the file",
             Ftyp() + Box("mdat", "frames") + BoxHeader("moov", 0) + Mvhd(0, k2020),
             MediaReader::Result::kRead, "2020:07:08 09:10:11"},
            {"64-bit mdat size", Ftyp() + LargeBoxHeader("mdat", 22) + "frames" + moov,
             MediaReader::Result::kRead, "2020:07:08 09:10:11"},
            {"four zero bytes after moov's last child",
             Ftyp() + Box("moov", Mvhd(0, k2020) + Big32(0)), MediaReader::Result::kRead,
             "2020:07:08 09:10:11"},
        },
        "a.mp4");
}

// A broken box inside the user data loses only what it held.
TEST_F(VideoTags, DamagedUserDataKeepsTheMovieHeaderTime) {
    // A © box is read whole. The meta header after it claims 900 bytes, beyond the end of udta.
    const std::string file =
        Movie(Mvhd(0, k2020) + Box("udta", Box("\xA9xyz", "fine") + BoxHeader("meta", 900)));
    const MediaReading reading = ReadMediaBytes(file, "a.mp4");
    EXPECT_EQ(reading.result, MediaReader::Result::kRead);
    EXPECT_EQ(reading.dateTime, "2020:07:08 09:10:11");
}

// Each layout must give kUnreadable and no time: a missing moov, a size past the file or its
// parent, or a header cut short.
TEST_F(VideoTags, DamagedLayoutsGiveNoValue) {
    ExpectUnreadable(
        {
            {"no moov", Ftyp() + Box("mdat", "frames")},
            {"mdat of size 0 and no moov after it", Ftyp() + BoxHeader("mdat", 0) + "frames"},
            {"cut short inside mdat (an interrupted download)",
             Ftyp() + BoxHeader("mdat", 5000) + "frames" + Box("moov", Mvhd(0, k2020))},
            {"moov longer than the file", Ftyp() + BoxHeader("moov", 500) + Mvhd(0, k2020)},
            {"child longer than moov",
             Ftyp() + Box("moov", BoxHeader("mvhd", 200) + Mvhd(0, k2020))},
            {"header cut short", Ftyp() + std::string("\0\0\0\x10mo", 6)},
        },
        "a.mp4");
}

// A phone video: moov after gigabytes of media data, found by seeking over them.
TEST_F(VideoTags, MoovAfterHugeMediaDataIsFoundWithoutReadingIt) {
    constexpr uint64_t kMediaBytes = 6ull << 30;
    TempFolder folder;
    // The 64-bit size covers the 16-byte large header plus the 6 GiB of media bytes, so the box
    // after it starts at moovAt.
    const std::string head = Ftyp() + LargeBoxHeader("mdat", 16 + kMediaBytes);
    const uint64_t moovAt = head.size() + kMediaBytes;
    const std::string moov =
        Box("moov", Mvhd(1, k2020) + Box("trak", std::string(300, 't')) + QuickTimeMeta(kIphone));
    // Only the head and moov are written; the gigabytes between them are a hole in the sparse
    // file.
    WriteSparseFile(folder / "IMG_0002.MOV", moovAt + moov.size(), {{0, head}, {moovAt, moov}});
    const MediaReading reading = ReadMedia(folder / "IMG_0002.MOV");
    EXPECT_EQ(reading.result, MediaReader::Result::kRead);
    EXPECT_EQ(reading.dateTime, "2022:02:16 12:55:41");
    EXPECT_EQ(reading.model, "iPhone 13 Pro");
    // Staying under 1.1 MiB shows that mdat was seeked over, not read.
    EXPECT_LT(reading.bytesRead, kReadLimit);
}

// Boxes spread over the file so that each header needs a read of its own: the walk gives up
// at the read limit instead of reading on.
TEST_F(VideoTags, ReadingStopsAtTheReadLimit) {
    TempFolder folder;
    constexpr uint64_t kGap = 100 * 1024;
    // Each free box spans exactly kGap bytes, so each header points 100 KiB on to the next. The
    // 400 of them need a separate read each, past the read limit.
    FilePieces pieces{{0, Ftyp()}};
    uint64_t at = pieces[0].second.size();
    for (int i = 0; i < 400; ++i, at += kGap) {
        pieces.push_back({at, BoxHeader("free", static_cast<uint32_t>(kGap))});
    }
    const std::string moov = Box("moov", Mvhd(0, k2020));
    pieces.push_back({at, moov});
    WriteSparseFile(folder / "spread.mp4", at + moov.size(), pieces);
    const MediaReading reading = ReadMedia(folder / "spread.mp4");
    // The walk gives up before reaching moov, so the file counts as unreadable even though moov is
    // valid.
    EXPECT_EQ(reading.result, MediaReader::Result::kUnreadable);
    EXPECT_LT(reading.bytesRead, kReadLimit);
}

// Many tiny boxes end as surely as few: each box moves the walk forward by its size. Past the
// walk's budget of boxes for one file no box is looked at, and the file counts as damaged.
TEST_F(VideoTags, TinyBoxesEndTheirWalkWithinItsBudget) {
    // 60000 boxes stay under the budget of 65536 that withinBudget expresses, and 70000 go past
    // it.
    for (int boxes : {60000, 70000}) {
        SCOPED_TRACE(boxes);
        std::string freeBoxes;
        // A size of 8 is the header alone, so each box moves the walk 8 bytes. 70000 boxes make
        // 560000 bytes, under the read limit, so only the box count can end this walk.
        for (int i = 0; i < boxes; ++i) freeBoxes += BoxHeader("free", 8);
        const MediaReading reading =
            ReadMediaBytes(Ftyp() + freeBoxes + Box("moov", Mvhd(0, k2020)), "a.mp4");
        const bool withinBudget = boxes < 65536;
        EXPECT_EQ(reading.result,
                  withinBudget ? MediaReader::Result::kRead : MediaReader::Result::kUnreadable);
        EXPECT_EQ(reading.dateTime, withinBudget ? "2020:07:08 09:10:11" : "");
    }
}

}  // namespace
}  // namespace sorvane::testing
