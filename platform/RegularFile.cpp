#include "platform/RegularFile.h"

#include <fcntl.h>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {

UniqueFd OpenRegularFile(const std::string& path, struct stat& status) {
    UniqueFd fd(
        RetryOnInterrupt([&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    return fd;
}

}  // namespace sorvane
