/*
 * Keeps calling write() from the first unsent byte until the whole view has gone, so a partial
 * write is resumed rather than reported.
 */
#include "platform/DescriptorWrite.h"

#include <unistd.h>

#include <cerrno>

namespace sorvane {

bool WriteAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // Any other error returns at once with write's errno, and how many bytes had already gone
        // is not reported.
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

}  // namespace sorvane
