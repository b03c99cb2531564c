#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace sorvane {
namespace {

std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// A folder that nobody but the user can write to and that is no link to somewhere else.
bool IsPrivateFolder(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == getuid() && (status.st_mode & 0077) == 0;
}

std::string PrivateTemporaryFolder() {
    std::string temporary = EnvironmentFolder("TMPDIR");
    if (temporary.empty()) temporary = "/tmp";
    while (temporary.size() > 1 && temporary.back() == '/') temporary.pop_back();
    const std::string folder =
        (temporary == "/" ? "" : temporary) + "/sorvane-" + std::to_string(getuid());
    // An existing folder is taken only as the user's own and private: in a shared temporary
    // folder anyone could have made it first.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::string& name) {
    const std::string folder = LockFolder();
    if (!folder.empty()) path_ = folder + "/" + name;
    state_ = Take();
}

std::string SingleInstanceLock::LockFolder() {
    std::string runtime = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return runtime;
    return PrivateTemporaryFolder();
}

SingleInstanceLock::State SingleInstanceLock::Take() {
    if (path_.empty()) return State::kUnavailable;
    // Close-on-exec: a program started from here (the browser for the maker's page) must not
    // inherit the descriptor and keep the lock after this process has ended.
    file_ = UniqueFd(open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!file_) {
        // As with a name held by a copy that runs with other rights: the same silent end.
        return errno == EACCES ? State::kTaken : State::kUnavailable;
    }
    int result;
    do {
        result = flock(file_.Get(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return State::kHeld;
    const bool taken = errno == EWOULDBLOCK;
    file_.Reset();
    return taken ? State::kTaken : State::kUnavailable;
}

}  // namespace sorvane
