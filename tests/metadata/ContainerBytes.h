#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane::testing {

// Numbers in a container's fixed byte order.
std::string Big16(uint16_t value);
std::string Big32(uint32_t value);
std::string Big64(uint64_t value);
std::string Little32(uint32_t value);

// ISO base media boxes: a 32-bit size and the type, then the payload. A full box has its
// version and three zero flag bytes before its payload.
std::string Box(std::string_view type, std::string_view payload);
std::string FullBox(std::string_view type, uint8_t version, std::string_view payload);
// A header alone, for boxes whose payload is not written out (a hole in a sparse file): with
// the 32-bit size field as given (0 reaches to the end), or size 1 and the 64-bit size.
std::string BoxHeader(std::string_view type, uint32_t sizeField);
std::string LargeBoxHeader(std::string_view type, uint64_t size);

// A file of the given size holding these pieces at their offsets and zero bytes (holes)
// everywhere else, so a test can place a box gigabytes into a file that takes no room.
using FilePieces = std::vector<std::pair<uint64_t, std::string>>;
void WriteSparseFile(const std::string& path, uint64_t size, const FilePieces& pieces);

}  // namespace sorvane::testing
