// Every JPEG of the shared corpus, read as the engine reads it and compared with what an
// independent reader (exiftool) reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "metadata/ExifReader.h"
#include "tests/metadata/CorpusComparison.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

CorpusReading ReadPhoto(const std::string& path) {
    CorpusReading reading;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot open " << path;
        return reading;
    }
    ExifReader reader;
    reading.walked = reader.ReadJpegSections(file);
    std::fclose(file);
    reading.hasExif = reader.Info().hasExif;
    reading.lastError = reader.LastError();
    reading.dateTime = reader.DateTimeText();
    reading.make = reader.MakerWord(0);
    reading.model = reader.ModelWord(0);
    reading.fNumber = reader.FNumberText();
    reading.focalLength = reader.FocalLengthText();
    reading.iso = reader.IsoText();
    return reading;
}

TEST(ExifCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    const std::string root = CorpusDir();
    if (!std::filesystem::is_directory(root + "/jpg")) {
        GTEST_SKIP() << "no photo corpus at " << root;
    }
    CompareCorpusWithReference(
        root, {"jpg", "reference-exiftool.tsv", {".jpg", ".jpeg"}, UndatedPhotos::kNotCompared},
        ReadPhoto);
}

}  // namespace
}  // namespace sorvane::testing
