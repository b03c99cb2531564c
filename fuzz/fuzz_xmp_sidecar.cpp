// Arbitrary bytes read as an XMP sidecar, as the whole file and as the start of a longer one:
// expat with no document type must neither crash nor expand an entity, whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "metadata/XmpSidecar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t sum = 0;
    for (bool whole : {true, false})
        sum += sorvane::XmpCaptureTime(text, whole).value_or("").size();
    volatile size_t sink = sum;
    (void)sink;
    return 0;
}
