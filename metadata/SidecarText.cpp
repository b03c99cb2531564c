/*
 * Reads up to kMostBytes of an open file by positioned reads, looping until the buffer fills, the
 * file ends early or a read fails, and records whether what was read is the whole file.
 */
#include "metadata/SidecarText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sorvane {

std::optional<SidecarText> SidecarText::Read(int descriptor, uint64_t size) {
    SidecarText text;
    text.bytes.resize(static_cast<size_t>(std::min<uint64_t>(size, kMostBytes)));
    size_t done = 0;
    while (done < text.bytes.size()) {
        const ssize_t got = pread(descriptor, text.bytes.data() + done, text.bytes.size() - done,
                                  static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;  // the file shrank since its size was taken
        done += static_cast<size_t>(got);
    }
    text.bytes.resize(done);
    // False when size exceeded kMostBytes or the file shrank: a 2 MiB size reads 1 MiB, so whole
    // is false.
    text.whole = done == size;
    return text;
}

}  // namespace sorvane
