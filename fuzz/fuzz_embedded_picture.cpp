// Arbitrary bytes as a photo file whose small pictures are looked for: the EXIF thumbnail of a
// JPEG, the directories of a TIFF-based RAW file read in place, the RAF header's JPEG, the
// CR3 boxes of its thumbnail and preview, the HEIF properties that turn an image. The first
// byte picks the file's name and what the picture is for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "metadata/EmbeddedPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = data[0] % 2 == 0 ? "fuzzed.raw" : "fuzzed.jpg";
    const auto use = data[0] % 4 < 2 ? sorvane::PictureUse::kThumbnail : sorvane::PictureUse::kPreview;
    const int file = memfd_create("fuzzed", MFD_CLOEXEC);
    if (file < 0) return 0;
    if (write(file, data + 1, size - 1) == static_cast<ssize_t>(size - 1)) {
        const sorvane::EmbeddedPicture picture = sorvane::ReadEmbeddedPicture(file, name, use);
        // Every byte handed out is read, so a picture reaching past what was read shows.
        volatile uint8_t sum = static_cast<uint8_t>(picture.orientation);
        for (uint8_t byte : picture.jpeg) sum = static_cast<uint8_t>(sum + byte);
    }
    close(file);
    return 0;
}
