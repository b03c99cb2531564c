#include "platform/ContentHash.h"

#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <memory>

namespace sorvane {
namespace {

struct FreeState {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::optional<uint64_t> ContentHash(const OpenedFile& file) {
    if (!file) return std::nullopt;
    std::unique_ptr<XXH3_state_t, FreeState> state(XXH3_createState());
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return std::nullopt;
    const size_t bufferBytes = OpenedFile::ReadChunkBytes(file.status);
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
    for (off_t offset = 0;;) {
        const ssize_t got = pread(file.fd.Get(), buffer.get(), bufferBytes, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        XXH3_64bits_update(state.get(), buffer.get(), static_cast<size_t>(got));
        offset += got;
    }
    return XXH3_64bits_digest(state.get());
}

}  // namespace sorvane
