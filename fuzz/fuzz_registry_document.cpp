// Arbitrary bytes read as the settings file: reading must never fail hard; what was read must be
// written back so that it reads the same, and wholly (no line of the program's own output is
// unreadable); and naming a home key for the values before any key line may only add to what is
// read, never take anything away.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/RegistryDocument.h"

namespace {

constexpr std::string_view kHomeKey = "Software\\TarnelTools\\Sorvane";

void Check(bool holds) {
    if (!holds) std::abort();
}

// Every value line of a document's text with the key line above it (in lower case: key paths
// compare without regard to case).
std::set<std::string> ValuesWithTheirKeys(const sorvane::RegistryDocument& document) {
    std::set<std::string> values;
    std::string text = document.Serialize(), key;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (line.starts_with('[')) {
            key.clear();
            for (unsigned char c : line) key += static_cast<char>(std::tolower(c));
        } else if (line.starts_with('"') || line.starts_with('@')) {
            values.insert(key + "\n" + line);
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    sorvane::RegistryDocument document = sorvane::RegistryDocument::Parse(text);
    std::string written = document.Serialize();
    sorvane::RegistryDocument reread = sorvane::RegistryDocument::Parse(written);
    Check(reread.Serialize() == written);
    Check(reread.Coverage().droppedBytes == 0);

    std::set<std::string> values = ValuesWithTheirKeys(document);
    std::set<std::string> withHome =
        ValuesWithTheirKeys(sorvane::RegistryDocument::Parse(text, kHomeKey));
    for (const std::string& value : values) Check(withHome.count(value) == 1);
    return 0;
}
