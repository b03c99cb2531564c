// The HEIC and HEIF phone photos of the shared corpus, read as the engine will read them and
// compared with what exiftool reports. With five photos, those without a date are compared too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "metadata/MediaReader.h"
#include "tests/metadata/CorpusComparison.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

CorpusReading ReadHeif(const std::string& path) {
    CorpusReading reading;
    MediaReader reader;
    const MediaReader::Result result = reader.Read(path);
    EXPECT_EQ(reader.Container(), ContainerKind::kHeif) << path;
    reading.walked = result == MediaReader::Result::kRead;
    const ExifReader& exif = reader.Exif();
    reading.hasExif = exif.Info().hasExif;
    reading.lastError = exif.LastError();
    reading.dateTime = exif.DateTimeText();
    reading.make = exif.MakerWord(0);
    reading.model = exif.ModelWord(0);
    reading.fNumber = exif.FNumberText();
    reading.focalLength = exif.FocalLengthText();
    reading.iso = exif.IsoText();
    return reading;
}

TEST(HeicCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    const std::string root = CorpusDir();
    if (!std::filesystem::is_directory(root + "/heic")) {
        GTEST_SKIP() << "no HEIC corpus at " << root;
    }
    CompareCorpusWithReference(
        root, {"heic", "reference-heic.tsv", {".heic", ".heif"}, UndatedPhotos::kCompared},
        ReadHeif);
}

}  // namespace
}  // namespace sorvane::testing
