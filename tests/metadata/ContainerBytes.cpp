/*
 * Builds byte fixtures for container tests: fixed-width integers in either byte order, ISO base
 * media boxes and bare box headers, and sparse files with pieces at chosen offsets. FullBox
 * prepends version and flags and passes through Box, which sizes its header from the payload and
 * writes it with BoxHeader.
 */
#include "tests/metadata/ContainerBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace sorvane::testing {
namespace {

// Keeps the lowest count bytes of value, most significant first: for 0x0102 and count 2, index 0
// gets 0x01 and index 1 gets 0x02; higher bytes are dropped.
std::string BigEndian(uint64_t value, int count) {
    std::string bytes(count, '\0');
    for (int i = 0; i < count; ++i) bytes[count - 1 - i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

}  // namespace

std::string Big16(uint16_t value) { return BigEndian(value, 2); }
std::string Big32(uint32_t value) { return BigEndian(value, 4); }
std::string Big64(uint64_t value) { return BigEndian(value, 8); }

// Reverses the big-endian form, so 8 becomes the bytes 08 00 00 00.
std::string Little32(uint32_t value) {
    std::string bytes = Big32(value);
    return {bytes.rbegin(), bytes.rend()};
}

std::string Box(std::string_view type, std::string_view payload) {
    // The size counts the 8 header bytes too: a 4-byte payload gives size 12.
    return BoxHeader(type, static_cast<uint32_t>(8 + payload.size())) + std::string(payload);
}

std::string FullBox(std::string_view type, uint8_t version, std::string_view payload) {
    return Box(type, std::string(1, static_cast<char>(version)) + std::string(3, '\0') +
                         std::string(payload));
}

std::string BoxHeader(std::string_view type, uint32_t sizeField) {
    return Big32(sizeField) + std::string(type);
}

std::string LargeBoxHeader(std::string_view type, uint64_t size) {
    return Big32(1) + std::string(type) + Big64(size);
}

// ftruncate first sets the full length as holes, then pwrite places each piece; after any failure
// the && skips the remaining writes, and the descriptor is closed before the throw.
void WriteSparseFile(const std::string& path, uint64_t size, const FilePieces& pieces) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot create " + path);
    bool written = ftruncate(file, static_cast<off_t>(size)) == 0;
    for (const auto& [offset, bytes] : pieces) {
        written = written && pwrite(file, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                                 static_cast<ssize_t>(bytes.size());
    }
    close(file);
    if (!written) throw std::runtime_error("cannot write " + path);
}

}  // namespace sorvane::testing
