// Arbitrary bytes read as a video (MP4, QuickTime, 3GPP): the box walk to moov, the movie
// header, and Apple's keys and items.
#include <cstddef>
#include <cstdint>

#include "metadata/MemoryBytes.h"
#include "metadata/VideoTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sorvane::MemoryBytes file(data, size);
    sorvane::VideoTags tags;
    sorvane::ReadVideoTags(file, tags);
    volatile size_t sink = tags.dateTime.size() + tags.make.size() + tags.model.size();
    (void)sink;
    return 0;
}
