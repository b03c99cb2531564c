// Arbitrary bytes as a file of unknown kind, read as the engine reads it: the choice of reader
// by the first bytes, the bounded window on the file, the RAF header and its preview JPEG,
// and every container reader behind them. The first byte picks the file's name, so a JPG
// name's walk is fuzzed too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzedValues.h"
#include "metadata/MediaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = data[0] % 2 == 0 ? "fuzzed.heic" : "fuzzed.jpg";
    const int file = memfd_create("fuzzed", MFD_CLOEXEC);
    if (file < 0) return 0;
    if (write(file, data + 1, size - 1) == static_cast<ssize_t>(size - 1)) {
        sorvane::MediaReader reader;
        reader.Read(file, name);
        sorvane::fuzzing::TouchValues(reader.Exif());
    }
    close(file);
    return 0;
}
