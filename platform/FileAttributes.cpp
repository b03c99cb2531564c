#include "platform/FileAttributes.h"

#include <unistd.h>

#include <cerrno>

namespace sorvane {
namespace {

// Gives fd the source's owner and group; true when both were kept. Not root, it keeps the group
// at least, where the user belongs to it, as mv does.
bool KeepOwner(int fd, const struct stat& source) {
    if (fchown(fd, source.st_uid, source.st_gid) == 0) return true;
    [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), source.st_gid);
    return false;
}

}  // namespace

int CarryAttributes(int fd, const struct stat& source, Ownership ownership) {
    bool ownerKept = ownership == Ownership::Source && KeepOwner(fd, source);
    // Set-user-ID, set-group-ID and sticky bits go only with the owner they were set for: a copy
    // never carries them, a move only where it kept the owner.
    mode_t mode = source.st_mode & (ownerKept ? 07777 : 0777);
    // exFAT and FAT keep no permission bits and refuse to set them; the file is no worse for it.
    if (fchmod(fd, mode) != 0 && errno != EPERM && errno != EOPNOTSUPP) return errno;
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    return futimens(fd, times) == 0 ? 0 : errno;
}

}  // namespace sorvane
