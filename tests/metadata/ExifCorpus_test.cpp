// Every photo of the shared corpus, read as the engine reads it and compared with what an
// independent reader (exiftool) reports: the JPEGs, and the HEIC and HEIF phone photos. With
// only five of those, the ones without a date are compared too.
#include <gtest/gtest.h>

#include "tests/metadata/CorpusComparison.h"

namespace sorvane::testing {
namespace {

TEST(ExifCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    CompareCorpusWithReference({"jpg",
                                "reference-exiftool.tsv",
                                {".jpg", ".jpeg"},
                                ContainerKind::kJpeg,
                                UndatedPhotos::kNotCompared});
}

TEST(HeicCorpus, EveryPhotoReadsAsExiftoolSaysOrAsARuleSays) {
    CompareCorpusWithReference({"heic",
                                "reference-heic.tsv",
                                {".heic", ".heif"},
                                ContainerKind::kHeif,
                                UndatedPhotos::kCompared});
}

}  // namespace
}  // namespace sorvane::testing
