/*
 * Hashes a file's whole content with XXH3's 128-bit hash, reading large chunks from offset zero,
 * and turns a hash into 16 bytes and back, high half first.
 */
#include "platform/ContentHash.h"

#include <fcntl.h>
#include <unistd.h>
#include <xxhash.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/ByteOrder.h"

namespace sorvane {
namespace {

// Large reads keep the hashing at the speed of memory when the file is in the page cache.
constexpr size_t kReadBytes = 1 << 19;

// Most significant byte first, eight bytes per value.
void PutBigEndian(std::string& bytes, uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
}

uint64_t GetBigEndian(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    return BigEndian(data, static_cast<int>(bytes.size()));
}

struct StateDeleter {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::string ContentHash::Bytes() const {
    std::string bytes;
    PutBigEndian(bytes, high);
    PutBigEndian(bytes, low);
    return bytes;
}

// Any length but 16 gives nothing; bytes 0-7 become high and 8-15 low, the order Bytes writes.
std::optional<ContentHash> ContentHash::FromBytes(std::string_view bytes) {
    if (bytes.size() != 16) return std::nullopt;
    return ContentHash{GetBigEndian(bytes.substr(0, 8)), GetBigEndian(bytes.substr(8))};
}

std::optional<ContentHash> HashFileContent(int fd) {
    std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
    if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
    // The result of this hint is ignored; a length of 0 covers the file to its end.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // One buffer per thread, kept across calls, so hashes on different threads never share it.
    thread_local std::vector<char> buffer(kReadBytes);
    // pread with an explicit offset hashes from the start whatever the descriptor's position, and
    // leaves that position unmoved.
    for (off_t offset = 0;;) {
        ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // End of file; an empty file gives the hash of no bytes.
        if (got == 0) break;
        XXH3_128bits_update(state.get(), buffer.data(), static_cast<size_t>(got));
        offset += got;
    }
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    return ContentHash{hash.high64, hash.low64};
}

}  // namespace sorvane
