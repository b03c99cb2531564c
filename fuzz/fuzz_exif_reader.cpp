// Arbitrary bytes read as a JPEG file: the head walk, the EXIF parser and the getters must
// neither crash nor read outside their buffers, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "metadata/ExifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty file is covered by the unit tests.
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    sorvane::ExifReader reader;
    reader.ReadJpegSections(file);
    reader.HeadContains(file, "Photoshop");
    std::fclose(file);

    size_t textBytes = reader.DateTimeText().size() + reader.FNumberText().size() +
                       reader.FocalLengthText().size() + reader.IsoText().size() +
                       reader.MakerWord(2).size() + reader.ModelWord(3).size() +
                       reader.LastError().size();
    // The thumbnail must lie inside the retained section: touch every byte of it.
    const sorvane::PhotoInfo& info = reader.Info();
    uint8_t thumbnailSum = 0;
    for (uint32_t i = 0; info.thumbnailOffset != nullptr && i < info.thumbnailLength; ++i) {
        thumbnailSum = static_cast<uint8_t>(thumbnailSum + info.thumbnailOffset[i]);
    }
    volatile size_t sink = textBytes + thumbnailSum;
    (void)sink;
    return 0;
}
