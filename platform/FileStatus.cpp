#include "platform/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/UniqueFd.h"

namespace sorvane {

std::optional<PointInTime> LastWriteTime(const std::string& path) {
    // Non-blocking, so that a named pipe in the input tree cannot hang the run.
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!fd || fstat(fd.Get(), &status) != 0) return std::nullopt;
    return static_cast<PointInTime>(status.st_mtim.tv_sec);
}

}  // namespace sorvane
