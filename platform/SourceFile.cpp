#include "platform/SourceFile.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {

OpenedSource SourceFile::Open() const {
    OpenedSource opened;
    const int noFollow = link_ == SourceLink::None ? O_NOFOLLOW : 0;
    opened.fd = UniqueFd(RetryOnInterrupt(
        [&] { return open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow); }));
    if (!opened.fd) {
        opened.error = errno;  // ELOOP for a link at the name under O_NOFOLLOW
        return opened;
    }
    if (fstat(opened.fd.Get(), &opened.status) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(opened.status.st_mode)) {
        // Folders, pipes and devices are not files to arrange.
        opened.error = S_ISDIR(opened.status.st_mode) ? EISDIR : EINVAL;
    }
    if (opened.error != 0) opened.fd.Reset();
    return opened;
}

}  // namespace sorvane
