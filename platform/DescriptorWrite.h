#pragma once

#include <string_view>

namespace sorvane {

// Writes all of bytes to a descriptor, carrying on after short writes and interruptions. False
// with the system's error in errno; EIO for a write that takes nothing and says nothing, which
// would otherwise loop for ever.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace sorvane
