#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "platform/UniqueFd.h"

namespace sorvane {

// Opens a file to read its bytes, following a link to it, with its status; an empty descriptor
// for anything but a regular file. Nonblocking, so that a FIFO in a file's place does not stop
// the run.
UniqueFd OpenRegularFile(const std::string& path, struct stat& status);

// How many bytes to read from such a file at a time: a chunk of 256 KiB, or the whole file when
// it is smaller, since a fresh buffer costs in proportion to its size.
size_t ReadChunkBytes(const struct stat& status);

}  // namespace sorvane
