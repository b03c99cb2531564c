#include "platform/FileContent.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/PathText.h"
#include "platform/PendingFile.h"
#include "platform/UniqueFd.h"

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

bool OnFuse(int fd) {
    struct statfs status;
    return fstatfs(fd, &status) == 0 && status.f_type == FUSE_SUPER_MAGIC;
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// True when the folder listing read through listFd (a description of its own, consumed) holds
// name exactly, byte for byte; false when the file system found the file under another
// spelling, or the folder cannot be read.
bool ListsExactly(int listFd, const std::string& name) {
    if (listFd < 0) return false;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return false;
    }
    bool listed = false;
    while (struct dirent* entry = readdir(dir))
        if (name == entry->d_name) {
            listed = true;
            break;
        }
    closedir(dir);
    return listed;
}

// True unless the source's folder and the target folder can be shown to be different: a hidden
// file made in the target folder is looked for in the source's folder, which finds it under any
// spelling of the same folder.
bool MayBeOneFolder(const std::string& sourceFolder, int folderFd) {
    std::optional<PendingFile> probe =
        PendingFile::Create(folderFd, "probe", PendingPurpose::CopyData, Nameless::Refused);
    if (!probe) return true;
    struct stat status;
    return lstat((sourceFolder + "/" + probe->Name()).c_str(), &status) == 0;
}

// For two names of one FUSE file system with different numbers: true unless the folders or
// their listings show two entries. Only one entry under two spellings is one file; two links
// to a file are two entries, and removing one keeps the file.
bool MayBeOneEntry(const std::string& sourcePath, int folderFd, const std::string& name) {
    if (!MayBeOneFolder(FolderOf(sourcePath), folderFd)) return false;
    // A name the listing lacks was matched to another spelling, perhaps the other name.
    const int sourceList = open(FolderOf(sourcePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int targetList = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool sourceListed = ListsExactly(sourceList, NameOf(sourcePath));
    const bool targetListed = ListsExactly(targetList, name);
    if (!sourceListed || !targetListed) return true;
    return NameOf(sourcePath) == name;
}

}  // namespace

ContentMatch CompareOpenFiles(int first, const struct stat& firstStatus, int second,
                              const struct stat& secondStatus) {
    if (!S_ISREG(firstStatus.st_mode) || !S_ISREG(secondStatus.st_mode))
        return ContentMatch::Unreadable;
    if (firstStatus.st_dev == secondStatus.st_dev && firstStatus.st_ino == secondStatus.st_ino)
        return ContentMatch::Same;
    if (firstStatus.st_size != secondStatus.st_size) return ContentMatch::Different;
    const size_t chunk = OpenedFile::ReadChunkBytes(firstStatus);
    auto bufferA = std::make_unique_for_overwrite<char[]>(chunk);
    auto bufferB = std::make_unique_for_overwrite<char[]>(chunk);
    for (off_t offset = 0;;) {
        ssize_t gotA = ReadFullAt(first, bufferA.get(), chunk, offset);
        ssize_t gotB = ReadFullAt(second, bufferB.get(), chunk, offset);
        if (gotA < 0 || gotB < 0) return ContentMatch::Unreadable;
        if (gotA != gotB) return ContentMatch::Different;  // one changed size meanwhile
        if (gotA == 0) return ContentMatch::Same;
        if (std::memcmp(bufferA.get(), bufferB.get(), static_cast<size_t>(gotA)) != 0)
            return ContentMatch::Different;
        offset += gotA;
    }
}

ContentMatch CompareOpenFileContent(int first, int second) {
    struct stat firstStatus, secondStatus;
    if (fstat(first, &firstStatus) != 0 || fstat(second, &secondStatus) != 0)
        return ContentMatch::Unreadable;
    return CompareOpenFiles(first, firstStatus, second, secondStatus);
}

ContentMatch CompareSources(const SourceFile& first, const SourceFile& second) {
    OpenedFile a = first.Open();
    OpenedFile b = second.Open();
    if (!a || !b) return ContentMatch::Unreadable;
    return CompareOpenFiles(a.fd.Get(), a.status, b.fd.Get(), b.status);
}

bool IsSameFile(const std::string& sourcePath, const struct stat& source, int folderFd,
                const std::string& name, const struct stat& target) {
    if (source.st_dev != target.st_dev) return false;
    if (source.st_ino == target.st_ino) return true;
    return OnFuse(folderFd) && MayBeOneEntry(sourcePath, folderFd, name);
}

}  // namespace sorvane
