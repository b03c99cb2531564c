// Arbitrary bytes read as a Google Takeout JSON sidecar: the event parser must neither crash nor
// grow without bound, whatever the text holds (deep nesting, long keys, broken UTF-8).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "metadata/TakeoutJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<int64_t> seconds =
        sorvane::TakeoutTakenTime(std::string_view(reinterpret_cast<const char*>(data), size));
    volatile int64_t sink = seconds.value_or(0);
    (void)sink;
    return 0;
}
