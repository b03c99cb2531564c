#include "platform/FileContent.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/PathText.h"
#include "platform/PendingFile.h"
#include "platform/RegularFile.h"

namespace sorvane {
namespace {

// Reads up to size bytes from offset; fewer only at the end of the file. -1 on a read error.
ssize_t ReadFullAt(int fd, char* buffer, size_t size, off_t offset) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = pread(fd, buffer + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool IsOnFuse(const std::string& path) {
    struct statfs status;
    return statfs(path.c_str(), &status) == 0 && status.f_type == FUSE_SUPER_MAGIC;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// True when the folder of path lists its name exactly, byte for byte; false when the file
// system found the file under another spelling, or the folder cannot be read.
bool ListedExactly(const std::string& path) {
    std::string name = NameOf(path);
    DIR* dir = opendir(FolderOf(path).c_str());
    if (!dir) return false;
    bool listed = false;
    while (struct dirent* entry = readdir(dir))
        if (name == entry->d_name) {
            listed = true;
            break;
        }
    closedir(dir);
    return listed;
}

// True unless the two folders can be shown to be different: a hidden file made in the first is
// looked for in the second, which finds it under any spelling of the same folder.
bool MayBeOneFolder(const std::string& first, const std::string& second) {
    if (first == second) return true;
    std::optional<PendingFile> probe =
        PendingFile::Create(first + "/probe", PendingPurpose::CopyData, Nameless::Refused);
    if (!probe) return true;
    struct stat status;
    return lstat((second + "/" + NameOf(probe->Path())).c_str(), &status) == 0;
}

// For two names of one FUSE file system with different numbers: true unless the folders or
// their listings show two entries. Only one entry under two spellings is one file; two links
// to a file are two entries, and removing one keeps the file.
bool MayBeOneEntry(const std::string& first, const std::string& second) {
    if (!MayBeOneFolder(FolderOf(first), FolderOf(second))) return false;
    // A name the listing lacks was matched to another spelling, perhaps the other name.
    if (!ListedExactly(first) || !ListedExactly(second)) return true;
    return NameOf(first) == NameOf(second);
}

}  // namespace

ContentMatch CompareFileContent(const std::string& first, const std::string& second) {
    struct stat firstStatus, secondStatus;
    UniqueFd a = OpenRegularFile(first, firstStatus);
    UniqueFd b = OpenRegularFile(second, secondStatus);
    if (!a || !b) return ContentMatch::Unreadable;
    return CompareOpenFileContent(a.Get(), b.Get());
}

ContentMatch CompareOpenFileContent(int firstFd, int secondFd) {
    struct stat firstStatus, secondStatus;
    if (fstat(firstFd, &firstStatus) != 0 || fstat(secondFd, &secondStatus) != 0 ||
        !S_ISREG(firstStatus.st_mode) || !S_ISREG(secondStatus.st_mode))
        return ContentMatch::Unreadable;
    if (firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino)
        return ContentMatch::Same;
    if (firstStatus.st_size != secondStatus.st_size) return ContentMatch::Different;
    const size_t chunk = ReadChunkBytes(firstStatus);
    auto bufferA = std::make_unique_for_overwrite<char[]>(chunk);
    auto bufferB = std::make_unique_for_overwrite<char[]>(chunk);
    for (off_t offset = 0;;) {
        ssize_t gotA = ReadFullAt(firstFd, bufferA.get(), chunk, offset);
        ssize_t gotB = ReadFullAt(secondFd, bufferB.get(), chunk, offset);
        if (gotA < 0 || gotB < 0) return ContentMatch::Unreadable;
        if (gotA != gotB) return ContentMatch::Different;  // one changed size meanwhile
        if (gotA == 0) return ContentMatch::Same;
        if (std::memcmp(bufferA.get(), bufferB.get(), static_cast<size_t>(gotA)) != 0)
            return ContentMatch::Different;
        offset += gotA;
    }
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a, b;
    if (stat(first.c_str(), &a) != 0 || stat(second.c_str(), &b) != 0) return false;
    if (a.st_dev != b.st_dev) return false;
    if (a.st_ino == b.st_ino) return true;
    return IsOnFuse(first) && MayBeOneEntry(first, second);
}

bool HasSameFileNumbers(const std::string& first, const std::string& second) {
    struct stat a, b;
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace sorvane
