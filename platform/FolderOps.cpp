#include "platform/FolderOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/UniqueFd.h"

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

bool SyncFolder(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && fsync(fd.Get()) == 0;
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

namespace {

struct ListingFault {
    size_t afterEntries = 0;
    int error = 0;
};
ListingFault listingFault;

}  // namespace

void SetListingFaultForTests(size_t afterEntries, int error) {
    listingFault = {afterEntries, error};
}

// readdir tells its end and its failure alike by a null entry: only errno, cleared before each
// call (the kind of an entry may need a status call, which sets it), tells them apart.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, int* error) {
    const size_t before = entries.size();
    auto fail = [&](int why) {
        entries.resize(before);
        if (error) *error = why;
        return false;
    };
    DirHandle dir(opendir(path.c_str()));
    if (!dir) return fail(errno);
    int folderFd = dirfd(dir.get());
    while (true) {
        errno = 0;
        struct dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return fail(errno);
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (listingFault.error != 0 && entries.size() - before >= listingFault.afterEntries)
            return fail(listingFault.error);
        bool link = false;
        const EntryKind kind = KindOf(folderFd, *entry, link);
        entries.push_back({std::string(name), kind, name[0] == '.', link});
    }
    if (error) *error = 0;
    return true;
}

}  // namespace sorvane
