#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/UniqueFd.h"

namespace sorvane {

// Opens a file to read its bytes, following a link to it, with its status; an empty descriptor
// for anything but a regular file. Nonblocking, so that a FIFO in a file's place does not stop
// the run.
UniqueFd OpenRegularFile(const std::string& path, struct stat& status);

}  // namespace sorvane
