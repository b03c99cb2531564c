#include "platform/FileTransfer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/PathText.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

bool Exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

bool CopyWithReadWrite(int in, int out) {
    char buffer[1 << 16];
    while (true) {
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            ssize_t n = write(out, buffer + done, static_cast<size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += n;
        }
    }
}

// The kernel's copy, which lets file systems share blocks; a byte loop where it is refused.
bool CopyContent(int in, int out, off_t size) {
    off_t copied = 0;
    while (copied < size) {
        ssize_t n =
            copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(size - copied), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && copied == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
             errno == EBADF || errno == EPERM))
            return CopyWithReadWrite(in, out);
        if (n < 0) return false;
        if (n == 0) break;  // the source shrank meanwhile; copy what is there
        copied += n;
    }
    // Whatever the source grew by meanwhile comes along too.
    return CopyWithReadWrite(in, out);
}

// A nameless file in folder, or when the file system cannot make one, a hidden temporary name.
struct PendingFile {
    UniqueFd fd;
    std::string temporaryName;  // empty for a nameless file
};

bool OpenPendingFile(const std::string& folder, PendingFile& pending) {
    // A nameless file is linked into place through /proc, which must be there for it.
    static const bool canLinkNameless = access("/proc/self/fd", X_OK) == 0;
    if (canLinkNameless) {
        pending.fd = UniqueFd(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (pending.fd) return true;
    }
    std::string name = folder + "/.sorvane-copy-XXXXXX";
    pending.fd = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
    if (!pending.fd) return false;
    pending.temporaryName = name;
    return true;
}

// Gives the pending file the target name, only if that name is free.
bool LinkIntoPlace(const PendingFile& pending, const std::string& target) {
    if (pending.temporaryName.empty()) {
        std::string procPath = "/proc/self/fd/" + std::to_string(pending.fd.Get());
        return linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (renameat2(AT_FDCWD, pending.temporaryName.c_str(), AT_FDCWD, target.c_str(),
                  RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the no-replace rename: a hard link also fails when the name is taken.
    if (link(pending.temporaryName.c_str(), target.c_str()) != 0) return false;
    unlink(pending.temporaryName.c_str());
    return true;
}

bool SyncFolder(const std::string& folder) {
    UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && fsync(fd.Get()) == 0;
}

}  // namespace

bool CopyFileNoReplace(const std::string& source, const std::string& target, bool durable) {
    // A taken target fails at once, before a large file is copied for nothing.
    if (Exists(target)) return false;
    UniqueFd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!in || fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

    std::string folder = FolderOf(target);
    PendingFile pending;
    if (!OpenPendingFile(folder, pending)) return false;
    struct timespec times[2] = {status.st_atim, status.st_mtim};
    bool ready = CopyContent(in.Get(), pending.fd.Get(), status.st_size) &&
                 fchmod(pending.fd.Get(), status.st_mode & 07777) == 0 &&
                 futimens(pending.fd.Get(), times) == 0 &&
                 (!durable || fsync(pending.fd.Get()) == 0);
    bool placed = ready && LinkIntoPlace(pending, target);
    if (!pending.temporaryName.empty()) unlink(pending.temporaryName.c_str());
    if (placed && durable && !SyncFolder(folder)) return false;
    return placed;
}

bool MoveFileNoReplace(const std::string& source, const std::string& target) {
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // No no-replace rename on this file system: a hard link also refuses a taken name.
        if (link(source.c_str(), target.c_str()) == 0) {
            if (unlink(source.c_str()) == 0) return true;
            unlink(target.c_str());  // the source could not go: leave it the only name
            return false;
        }
        error = errno;
    }
    if (error != EXDEV) return false;
    // Across file systems the source goes only once its copy is safely on disk.
    if (!CopyFileNoReplace(source, target, /*durable=*/true)) return false;
    return unlink(source.c_str()) == 0;
}

bool SyncFileSystemOf(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd && syncfs(fd.Get()) == 0;
}

}  // namespace sorvane
