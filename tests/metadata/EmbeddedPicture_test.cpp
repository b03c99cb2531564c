// The pictures photo files carry of themselves, read from the thumbnail fixtures (see
// tests/data/thumbnails/make-fixtures): each RAW file carries the same two JPEGs, the small
// one that exif-thumbnail.jpg carries as its EXIF thumbnail, and a larger one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "metadata/EmbeddedPicture.h"
#include "tests/metadata/MediaReading.h"
#include "tests/support/TempFolder.h"

namespace sorvane::testing {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::string& path) {
    const std::string text = ReadFile(path);
    return Bytes(text.begin(), text.end());
}

bool IsWholeJpeg(const Bytes& bytes) {
    return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8 &&
           bytes[bytes.size() - 2] == 0xFF && bytes[bytes.size() - 1] == 0xD9;
}

// The small JPEG every fixture that carries one carries.
Bytes SmallPicture() {
    return ReadEmbeddedPicture(ThumbnailFixture("exif-thumbnail.jpg"), PictureUse::kThumbnail).jpeg;
}

enum class Expected { kNone, kSmall, kLarge };

struct Case {
    const char* file;
    PictureUse use;
    ContainerKind container;
    int orientation;
    Expected picture;
};

TEST(EmbeddedPictureTest, EachKindGivesItsPictureAndTurn) {
    using enum PictureUse;
    const Case cases[] = {
        {"exif-thumbnail.jpg", kThumbnail, ContainerKind::kJpeg, 6, Expected::kSmall},
        // A preview decodes the photo itself.
        {"exif-thumbnail.jpg", kPreview, ContainerKind::kJpeg, 6, Expected::kNone},
        {"no-thumbnail.jpg", kThumbnail, ContainerKind::kJpeg, 8, Expected::kNone},
        // heif-enc writes no turn of its own: the EXIF block's counts.
        {"thumbnail.heic", kThumbnail, ContainerKind::kHeif, 6, Expected::kNone},
        {"photo.png", kThumbnail, ContainerKind::kPng, 6, Expected::kNone},
        {"photo.webp", kThumbnail, ContainerKind::kWebp, 3, Expected::kNone},
        {"raw.arw", kThumbnail, ContainerKind::kTiff, 6, Expected::kLarge},
        {"raw.raf", kThumbnail, ContainerKind::kRaf, 6, Expected::kSmall},
        {"raw.raf", kPreview, ContainerKind::kRaf, 6, Expected::kLarge},
        {"raw.cr3", kThumbnail, ContainerKind::kCr3, 6, Expected::kSmall},
        {"raw.cr3", kPreview, ContainerKind::kCr3, 6, Expected::kLarge},
    };
    const Bytes small = SmallPicture();
    ASSERT_TRUE(IsWholeJpeg(small));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.use == kThumbnail ? " thumbnail" : " preview"));
        const EmbeddedPicture picture = ReadEmbeddedPicture(ThumbnailFixture(c.file), c.use);
        EXPECT_EQ(picture.container, c.container);
        EXPECT_EQ(picture.orientation, c.orientation);
        switch (c.picture) {
            case Expected::kNone: EXPECT_TRUE(picture.jpeg.empty()); break;
            case Expected::kSmall: EXPECT_EQ(picture.jpeg, small); break;
            case Expected::kLarge:
                EXPECT_TRUE(IsWholeJpeg(picture.jpeg));
                EXPECT_GT(picture.jpeg.size(), small.size());
                break;
        }
    }
    // The RAF's preview is the whole JPEG it holds, which the fixture script took from
    // exif-thumbnail.jpg.
    EXPECT_EQ(ReadEmbeddedPicture(ThumbnailFixture("raw.raf"), PictureUse::kPreview).jpeg,
              FileBytes(ThumbnailFixture("exif-thumbnail.jpg")));
}

TEST(EmbeddedPictureTest, FilesWithoutPicturesGiveTheirKindAlone) {
    TempFolder folder;
    WriteFile(folder / "notes.txt", "not a picture");
    const struct {
        std::string path;
        ContainerKind container;
    } cases[] = {
        {FixturePath("clip.mp4"), ContainerKind::kVideo},
        {folder / "notes.txt", ContainerKind::kUnknown},
        {folder / "missing.jpg", ContainerKind::kUnknown},
        {folder.Path(), ContainerKind::kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const EmbeddedPicture picture = ReadEmbeddedPicture(c.path, PictureUse::kThumbnail);
        EXPECT_EQ(picture.container, c.container);
        EXPECT_EQ(picture.orientation, 1);
        EXPECT_TRUE(picture.jpeg.empty());
    }
}

// A RAF whose header gives its JPEG a length past the end of the file: nothing is read beyond
// it, and the preview falls back on the thumbnail of the JPEG's EXIF block.
TEST(EmbeddedPictureTest, RafJpegReachingPastTheFileFallsBackOnItsThumbnail) {
    std::string raf = ReadFile(ThumbnailFixture("raw.raf"));
    constexpr size_t kLengthField = 88;
    for (size_t i = 0; i < 4; ++i) raf[kLengthField + i] = '\x7F';
    TempFolder folder;
    WriteFile(folder / "long.raf", raf);
    const EmbeddedPicture picture = ReadEmbeddedPicture(folder / "long.raf", PictureUse::kPreview);
    EXPECT_EQ(picture.jpeg, SmallPicture());
}

// A CR3 without its preview box gives its thumbnail for a preview, and the other way round.
TEST(EmbeddedPictureTest, Cr3FallsBackOnItsOtherPicture) {
    const std::string cr3 = ReadFile(ThumbnailFixture("raw.cr3"));
    const size_t previewBox = cr3.find("PRVW");
    const size_t thumbnailBox = cr3.find("THMB");
    ASSERT_NE(previewBox, std::string::npos);
    ASSERT_NE(thumbnailBox, std::string::npos);
    TempFolder folder;
    std::string withoutPreview = cr3, withoutThumbnail = cr3;
    withoutPreview.replace(previewBox, 4, "free");
    withoutThumbnail.replace(thumbnailBox, 4, "free");
    WriteFile(folder / "a.cr3", withoutPreview);
    WriteFile(folder / "b.cr3", withoutThumbnail);
    EXPECT_EQ(ReadEmbeddedPicture(folder / "a.cr3", PictureUse::kPreview).jpeg, SmallPicture());
    const Bytes large = ReadEmbeddedPicture(folder / "b.cr3", PictureUse::kThumbnail).jpeg;
    EXPECT_TRUE(IsWholeJpeg(large));
    EXPECT_GT(large.size(), SmallPicture().size());
}

}  // namespace
}  // namespace sorvane::testing
