#include "platform/ContentHash.h"

#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <memory>

#include "platform/RegularFile.h"

namespace sorvane {
namespace {

struct FreeState {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

// The file OpenRegularFile would open, without opening it.
std::optional<uint64_t> ContentSize(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

std::optional<uint64_t> ContentHash(const std::string& path) {
    struct stat status;
    UniqueFd fd = OpenRegularFile(path, status);
    if (!fd) return std::nullopt;
    std::unique_ptr<XXH3_state_t, FreeState> state(XXH3_createState());
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return std::nullopt;
    const size_t bufferBytes = ReadChunkBytes(status);
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
    while (true) {
        const ssize_t got = read(fd.Get(), buffer.get(), bufferBytes);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        XXH3_64bits_update(state.get(), buffer.get(), static_cast<size_t>(got));
    }
    return XXH3_64bits_digest(state.get());
}

}  // namespace sorvane
