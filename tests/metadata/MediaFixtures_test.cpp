// Files that real tools wrote (see fixtures/README.md), read as the engine will read them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

// Sets the process's time zone for the object's life (a POSIX rule, so no zone database is
// needed).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        hadPrevious_ = std::getenv("TZ") != nullptr;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (hadPrevious_) {
            setenv("TZ", previous_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

struct FixtureCase {
    const char* file;
    MediaValues values;
};

const FixtureCase kFixtures[] = {
    {"photo.heic",
     {ContainerKind::kHeif, "2022:03:04 05:06:07", "Canon", "Canon EOS R5", "F2.8", "50.0mm",
      "ISO400"}},
    {"photo.tif",
     {ContainerKind::kTiff, "2018:09:10 11:12:13", "NIKON CORPORATION", "NIKON D850", "F5.6",
      "24.0mm", "ISO64"}},
    {"photo.png", {ContainerKind::kPng, "2017:01:02 03:04:05", "Google", "Pixel 7", "", "", ""}},
    {"photo.webp",
     {ContainerKind::kWebp, "2016:05:06 07:08:09", "SAMSUNG", "SM-G991B", "", "", ""}},
    // 09:10:11 UTC is 18:10:11 in Korea.
    {"clip.mp4", {ContainerKind::kVideo, "2020:07:08 18:10:11", "", "", "", "", ""}},
    // Apple's key, as written with its offset, wins over the movie header.
    {"phone.mov",
     {ContainerKind::kVideo, "2021:06:05 18:30:12", "Apple", "iPhone 12 Pro", "", "", ""}},
};

TEST(MediaFixtures, EachFormatGivesItsValues) {
    ScopedTimeZone korea("KST-9");
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        ExpectValues(ReadMedia(FixturePath(c.file)), c.values);
    }
}

TEST(MediaFixtures, MovieHeaderTimeIsConvertedToTheLocalZone) {
    struct ZoneCase {
        const char* rule;
        const char* dateTime;
    };
    for (const ZoneCase& zone :
         {ZoneCase{"UTC0", "2020:07:08 09:10:11"}, ZoneCase{"KST-9", "2020:07:08 18:10:11"},
          ZoneCase{"HST10", "2020:07:07 23:10:11"}}) {
        SCOPED_TRACE(zone.rule);
        ScopedTimeZone timeZone(zone.rule);
        EXPECT_EQ(ReadMedia(FixturePath("clip.mp4")).dateTime, zone.dateTime);
        EXPECT_EQ(ReadMedia(FixturePath("phone.mov")).dateTime, "2021:06:05 18:30:12")
            << "a key's time is taken as written";
    }
}

// The content chooses the reader; only a name ending in JPG keeps the JPEG walk.
TEST(MediaFixtures, ReadByContentWhateverTheName) {
    TempFolder folder;
    WriteFile(folder / "photo.png", ReadFile(FixturePath("photo.heic")));
    WriteFile(folder / "photo.mov", ReadFile(FixturePath("photo.tif")));
    WriteFile(folder / "photo.jpg", ReadFile(FixturePath("photo.heic")));
    const MediaReading heic = ReadMedia(folder / "photo.png");
    EXPECT_EQ(heic.container, ContainerKind::kHeif);
    EXPECT_EQ(heic.dateTime, "2022:03:04 05:06:07");
    EXPECT_EQ(ReadMedia(folder / "photo.mov").dateTime, "2018:09:10 11:12:13");
    const MediaReading jpg = ReadMedia(folder / "photo.jpg");
    EXPECT_EQ(jpg.result, MediaReader::Result::kUnreadable);
    EXPECT_EQ(jpg.dateTime, "");
}

// Each reader object is the thread's own: readers on several threads at once give what one
// gives alone.
TEST(MediaFixtures, ReadersOnSeveralThreadsAtOnce) {
    ScopedTimeZone korea("KST-9");
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&mismatches] {
            for (int round = 0; round < 50; ++round) {
                for (const FixtureCase& c : kFixtures) {
                    MediaReader reader;
                    if (reader.Read(FixturePath(c.file)) != MediaReader::Result::kRead ||
                        reader.Exif().DateTimeText() != c.values.dateTime ||
                        reader.Exif().MakerWord(0) != c.values.make) {
                        ++mismatches;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

// A file cut short anywhere (an interrupted copy or download) is read without a fault and
// never gives a value the whole file does not hold. A sanitizer build shows that no read
// leaves its buffer.
TEST(MediaFixtures, EveryCutOfEachFileIsReadSafely) {
    ScopedTimeZone korea("KST-9");
    TempFolder folder;
    for (const FixtureCase& c : kFixtures) {
        const std::string bytes = ReadFile(FixturePath(c.file));
        const std::string path = folder / c.file;
        for (size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(length));
            // A new file each time: ext4 flushes a file rewritten over its old length on close.
            std::remove(path.c_str());
            WriteFile(path, bytes.substr(0, length));
            const MediaReading reading = ReadMedia(path);
            if (reading.dateTime != "") {
                EXPECT_EQ(reading.dateTime, c.values.dateTime);
            }
            if (reading.make != "") {
                EXPECT_EQ(reading.make, c.values.make);
            }
        }
    }
}

}  // namespace
}  // namespace sorvane::testing
