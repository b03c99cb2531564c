// Arbitrary bytes read as the settings file: reading must never fail hard, and what was read
// must be written back so that it reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/RegistryDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sorvane::RegistryDocument document = sorvane::RegistryDocument::Parse(text);
    std::string written = document.Serialize();
    if (sorvane::RegistryDocument::Parse(written).Serialize() != written) std::abort();
    return 0;
}
