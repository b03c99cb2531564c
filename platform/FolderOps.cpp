#include "platform/FolderOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace sorvane {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

EntryKind KindOf(int folderFd, const struct dirent& entry, bool& isLink) {
    // Most file systems name the kind in the entry itself, which spares a status call per file;
    // a link, or a file system that does not say, needs a look.
    isLink = false;
    switch (entry.d_type) {
        case DT_REG: return EntryKind::File;
        case DT_DIR: return EntryKind::Folder;
        case DT_LNK:
        case DT_UNKNOWN: break;
        default: return EntryKind::Other;
    }
    const char* name = entry.d_name;
    struct stat status;
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
    isLink = S_ISLNK(status.st_mode);
    if (isLink && fstatat(folderFd, name, &status, 0) != 0) return EntryKind::Other;
    if (S_ISDIR(status.st_mode)) return isLink ? EntryKind::LinkToFolder : EntryKind::Folder;
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    return EntryKind::Other;  // devices, pipes and sockets are no photos
}

}  // namespace

bool IsFolder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFolderEmpty(const std::string& path) {
    DirHandle dir(opendir(path.c_str()));
    if (!dir) return false;
    while (struct dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") return false;
    }
    return true;
}

bool RemoveFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries) {
    DirHandle dir(opendir(path.c_str()));
    if (!dir) return false;
    int folderFd = dirfd(dir.get());
    errno = 0;
    while (struct dirent* entry = readdir(dir.get())) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool link = false;
        const EntryKind kind = KindOf(folderFd, *entry, link);
        entries.push_back({std::string(name), kind, name[0] == '.', link});
    }
    return true;
}

}  // namespace sorvane
