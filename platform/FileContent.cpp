#include "platform/FileContent.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

constexpr size_t kChunkBytes = 1 << 18;

// Reads up to size bytes; fewer only at the end of the file. -1 on a read error.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

UniqueFd OpenRegular(const std::string& path, struct stat& status) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    return fd;
}

}  // namespace

ContentMatch CompareFileContent(const std::string& first, const std::string& second) {
    struct stat firstStatus, secondStatus;
    UniqueFd a = OpenRegular(first, firstStatus);
    UniqueFd b = OpenRegular(second, secondStatus);
    if (!a || !b) return ContentMatch::Unreadable;
    if (firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino)
        return ContentMatch::Same;
    if (firstStatus.st_size != secondStatus.st_size) return ContentMatch::Different;
    std::vector<char> bufferA(kChunkBytes), bufferB(kChunkBytes);
    while (true) {
        ssize_t gotA = ReadFull(a.Get(), bufferA.data(), kChunkBytes);
        ssize_t gotB = ReadFull(b.Get(), bufferB.data(), kChunkBytes);
        if (gotA < 0 || gotB < 0) return ContentMatch::Unreadable;
        if (gotA != gotB) return ContentMatch::Different;  // one changed size meanwhile
        if (gotA == 0) return ContentMatch::Same;
        if (std::memcmp(bufferA.data(), bufferB.data(), static_cast<size_t>(gotA)) != 0)
            return ContentMatch::Different;
    }
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a, b;
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace sorvane
