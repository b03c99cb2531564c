// Every JPEG of the shared corpus, read as the engine reads it and compared with what an
// independent reader (exiftool) reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/metadata/CorpusComparison.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

TEST(ExifCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    const std::string root = CorpusDir();
    if (!std::filesystem::is_directory(root + "/jpg")) {
        GTEST_SKIP() << "no photo corpus at " << root;
    }
    CompareCorpusWithReference(root, {"jpg",
                                      "reference-exiftool.tsv",
                                      {".jpg", ".jpeg"},
                                      ContainerKind::kJpeg,
                                      UndatedPhotos::kNotCompared});
}

}  // namespace
}  // namespace sorvane::testing
