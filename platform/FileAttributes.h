#pragma once

#include <sys/stat.h>

namespace sorvane {

// Whom a copy belongs to: a copy to whoever copies, as cp does; a move across file systems keeps
// its owner and group where the caller may give them, as mv does.
enum class Ownership { Copier, Source };

// Gives the file open as fd the source's owner (for a move), permission bits and times, as a
// copy of source. 0 or the error number.
int CarryAttributes(int fd, const struct stat& source, Ownership ownership);

}  // namespace sorvane
