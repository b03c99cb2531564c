#include "platform/OutputFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/PathText.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

// A folder files are placed into is read as well (its listing, its flush); one only passed
// through needs no more than to be searched, as a path would.
constexpr int kHeldFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kPassedFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// A folder that another process removes each time it is made is given up after this many tries.
constexpr int kMakeAttempts = 3;

FolderOpening Failure(FolderProblem problem, int error, std::string where) {
    return FolderOpening{std::nullopt, problem, error, std::move(where)};
}

FolderOpening Opened(UniqueFd fd, const std::string& path) {
    return FolderOpening{TargetFolder(std::move(fd), path), FolderProblem::None, 0, {}};
}

std::string Joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    return path.append(name);
}

// The names of the folders of relative, top down; nothing when one is "..", which would lead
// out of the output folder.
std::optional<std::vector<std::string>> FolderNames(std::string_view relative) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view name = relative.substr(start, slash - start);
        if (name == "..") return std::nullopt;
        if (!name.empty() && name != ".") names.emplace_back(name);
        start = slash + 1;
    }
    return names;
}

// Makes a folder given by a path and its missing parents, following links on the way as any
// path the user gives is followed. 0, or the error number with failedAt set to the folder that
// could not be made.
int MakeFolderPath(const std::string& path, std::string& failedAt) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (!folder.empty() && folder.back() != '/' && mkdir(folder.c_str(), 0777) != 0 &&
            errno != EEXIST) {
            const int error = errno;
            // A folder that is there already may still be refused (a read-only file system).
            struct stat status;
            if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
                failedAt = folder;
                return error;
            }
        }
        if (slash == std::string::npos) return 0;
    }
}

// The whole path below root at once, refusing any link on the way: one call instead of one for
// each folder, where the kernel has openat2. -1 with errno otherwise, which the walk one folder
// at a time then explains.
int OpenBeneath(int root, const std::string& relative) {
    // Kernels before 5.6 do not know the call, and some sandboxes refuse it.
    static std::atomic<bool> unavailable{false};
    if (unavailable) {
        errno = ENOSYS;
        return -1;
    }
    struct open_how how = {};
    how.flags = kHeldFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    const int fd = static_cast<int>(RetryOnInterrupt(
        [&] { return syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how); }));
    if (fd < 0 && (errno == ENOSYS || errno == EPERM)) unavailable = true;
    return fd;
}

// One folder of the walk: name in the folder held by parent, opened with flags without following
// a link, and made first when it is missing and that is asked for.
struct FolderStep {
    UniqueFd fd;
    FolderProblem problem = FolderProblem::None;
    int error = 0;
};

FolderStep OpenStep(int parent, const std::string& name, int flags, FolderCreation creation) {
    int error = ENOENT;
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        UniqueFd fd(
            RetryOnInterrupt([&] { return openat(parent, name.c_str(), flags | O_NOFOLLOW); }));
        if (fd) return {std::move(fd)};
        error = errno;
        if (error == ENOENT) {
            if (creation == FolderCreation::OpenOnly) return {{}, FolderProblem::Missing, ENOENT};
            // Made here, or by another meanwhile: either way it is opened as it is now, and
            // a link put there instead is found then.
            if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST)
                return {{}, FolderProblem::NotMade, errno};
            continue;
        }
        // With O_DIRECTORY a link at the name says ENOTDIR, as a file there does; a look tells.
        if (error == ENOTDIR || error == ELOOP) {
            struct stat status;
            const bool seen = fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
            if (seen && S_ISLNK(status.st_mode)) return {{}, FolderProblem::LinkInTheWay, ELOOP};
            // A folder now, something else a moment ago: swapped meanwhile; it is opened again.
            if (seen && S_ISDIR(status.st_mode)) {
                error = ELOOP;
                continue;
            }
            return {{}, FolderProblem::NotMade, ENOTDIR};
        }
        return {{}, FolderProblem::NotMade, error};
    }
    // Still changing after every try: what stood there when it was opened was no folder, and a
    // link for all that is known.
    if (error == ELOOP) return {{}, FolderProblem::LinkInTheWay, ELOOP};
    return {{}, FolderProblem::NotMade, error};
}

}  // namespace

FolderOpening OutputFolder::OpenRoot(FolderCreation creation) {
    if (root_) return {};
    root_ = UniqueFd(RetryOnInterrupt([&] { return open(path_.c_str(), kPassedFlags); }));
    if (!root_) {
        if (errno != ENOENT) return Failure(FolderProblem::NotMade, errno, path_);
        if (creation == FolderCreation::OpenOnly)
            return Failure(FolderProblem::Missing, ENOENT, path_);
        std::string failedAt;
        if (int error = MakeFolderPath(path_, failedAt))
            return Failure(FolderProblem::NotMade, error, failedAt);
        root_ = UniqueFd(RetryOnInterrupt([&] { return open(path_.c_str(), kPassedFlags); }));
        if (!root_) return Failure(FolderProblem::NotMade, errno, path_);
    }
    // Before anything is written below it; a folder that cannot be read is flushed through a
    // descriptor opened when it is flushed, as before.
    flushing_ = HeldRoot();
    return {};
}

UniqueFd OutputFolder::HeldRoot() const {
    return UniqueFd(RetryOnInterrupt([&] { return openat(root_.Get(), ".", kHeldFlags); }));
}

FolderOpening OutputFolder::Open(const std::string& folderPath, FolderCreation creation) {
    // The output folder's path, and the paths below it that the folder rules make from it.
    std::string_view relative;
    if (folderPath != path_) {
        const std::string prefix = Joined(path_, "");
        if (!folderPath.starts_with(prefix))
            return Failure(FolderProblem::NotMade, EINVAL, folderPath);
        relative = std::string_view(folderPath).substr(prefix.size());
    }
    std::optional<std::vector<std::string>> names = FolderNames(relative);
    if (!names) return Failure(FolderProblem::NotMade, EINVAL, folderPath);

    if (FolderOpening root = OpenRoot(creation); root.problem != FolderProblem::None) return root;
    if (names->empty()) {
        UniqueFd fd = HeldRoot();
        if (!fd) return Failure(FolderProblem::NotMade, errno, path_);
        return Opened(std::move(fd), folderPath);
    }
    // The usual case, a folder that is there, in one call; anything else one folder at a time.
    if (UniqueFd fd(OpenBeneath(root_.Get(), std::string(relative))); fd)
        return Opened(std::move(fd), folderPath);

    UniqueFd current;
    int parent = root_.Get();
    std::string where = path_;
    for (size_t i = 0; i < names->size(); ++i) {
        const std::string& name = (*names)[i];
        where = Joined(where, name);
        const int flags = i + 1 == names->size() ? kHeldFlags : kPassedFlags;
        FolderStep step = OpenStep(parent, name, flags, creation);
        if (!step.fd) return Failure(step.problem, step.error, where);
        current = std::move(step.fd);
        parent = current.Get();
    }
    return Opened(std::move(current), folderPath);
}

std::vector<std::string> OutputFolder::MissingFolders(const std::string& folderPath) {
    const FolderOpening opening = Open(folderPath, FolderCreation::OpenOnly);
    if (opening.problem != FolderProblem::Missing) return {};
    std::vector<std::string> missing;
    // Above a missing output folder, its missing parents, as the user's path to it leads.
    if (opening.where == path_) {
        for (std::string above = FolderOf(path_); !above.empty() && above != "/";
             above = FolderOf(above)) {
            struct stat status;
            if (stat(above.c_str(), &status) == 0) break;
            missing.insert(missing.begin(), above);
        }
    }
    // The first missing folder, then every folder below it on the way to folderPath.
    missing.push_back(opening.where);
    for (size_t slash = folderPath.find('/', opening.where.size() + 1);;
         slash = folderPath.find('/', slash + 1)) {
        const std::string folder = folderPath.substr(0, slash);
        if (folder.size() > missing.back().size() && folder.back() != '/')
            missing.push_back(folder);
        if (slash == std::string::npos) break;
    }
    return missing;
}

void OutputFolder::Written(uint64_t bytes) {
    if (!flushing_) return;
    if (!flushBehind_) {
        // A descriptor of its own: the file system tells a write-back failure once to each open
        // descriptor, and the one it meets is still to be told to flushing_'s flush.
        auto own = std::make_shared<UniqueFd>(HeldRoot());
        flushBehind_ = std::make_unique<FlushBehind>([own] { syncfs(own->Get()); });
    }
    flushBehind_->Written(bytes);
}

bool OutputFolder::SyncFileSystem() {
    if (!root_) return false;
    // A flush behind that is under way is not waited for first: this one waits for what it
    // writes as well, and takes the rest at the same time.
    if (flushBehind_) flushBehind_->Stop();
    if (!flushing_) flushing_ = HeldRoot();
    const bool flushed = flushing_ && syncfs(flushing_.Get()) == 0;
    const int error = errno;
    flushBehind_.reset();
    errno = error;
    if (!flushed) return false;
    // An output folder removed while the run worked took the copies with it: flushed, they are
    // still not where the run put them.
    struct stat status;
    if (fstat(flushing_.Get(), &status) != 0) return false;
    if (status.st_nlink == 0) {
        errno = ENOENT;
        return false;
    }
    return true;
}

}  // namespace sorvane
