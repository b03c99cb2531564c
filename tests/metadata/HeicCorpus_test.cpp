// The HEIC and HEIF phone photos of the shared corpus, read as the engine will read them and
// compared with what exiftool reports. With five photos, those without a date are compared too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/metadata/CorpusComparison.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

TEST(HeicCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    const std::string root = CorpusDir();
    if (!std::filesystem::is_directory(root + "/heic")) {
        GTEST_SKIP() << "no HEIC corpus at " << root;
    }
    CompareCorpusWithReference(root, {"heic",
                                      "reference-heic.tsv",
                                      {".heic", ".heif"},
                                      ContainerKind::kHeif,
                                      UndatedPhotos::kCompared});
}

}  // namespace
}  // namespace sorvane::testing
