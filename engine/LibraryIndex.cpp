/*
 * Builds the index of regular files below an output folder in one depth-first walk, then sorts
 * them by size so WithSize can find a size's files by binary search. Walk opens the output folder,
 * following a link only there. Walker lists each folder through a descriptor taken from its
 * parent's, records files against their folder's entry in folders_, and descends into subfolders
 * only after the listing is closed. Later opens go through OpenRelative, which reopens a missing
 * output folder and refuses links on the way; Open also checks that the file still has the key the
 * walk saw.
 */
#include "engine/LibraryIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/PendingFile.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

// Folder opens insist on a directory and refuse a final link. File opens add O_NONBLOCK so that
// opening a FIFO cannot block before fstat rejects it as not regular.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

bool SameKeyFile(const struct stat& a, const FileKey& key) {
    return FileKey::Of(a) == key;
}

// Opens relative below root without following a link anywhere on the way: openat2 where the
// kernel has it, else one folder at a time.
UniqueFd OpenWithoutLinks(int root, const std::string& relative, int flags) {
    // The resolve flags make the kernel refuse any symlink or magic link and any escape above
    // root. Only ENOSYS, from a kernel without openat2, falls through to the manual path; any
    // other failure returns at once with errno set.
    struct open_how how = {};
    how.flags = static_cast<uint64_t>(flags);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = RetryOnInterrupt(
        [&] { return syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how); });
    if (fd >= 0) return UniqueFd(static_cast<int>(fd));
    if (errno != ENOSYS) return UniqueFd();
    // Root is duplicated so the loop can replace folder without closing the caller's descriptor.
    // Each component is opened with O_NOFOLLOW, so a link fails. For example, "2017/06/a.jpg"
    // opens "2017", then "06" from it, then "a.jpg" with the caller's flags.
    UniqueFd folder(fcntl(root, F_DUPFD_CLOEXEC, 0));
    size_t start = 0;
    for (size_t slash; (slash = relative.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        // Standing in for RESOLVE_BENEATH: ".." could climb out, and an empty part comes from a
        // leading or doubled slash.
        if (part == ".." || part.empty()) {
            errno = EXDEV;
            return UniqueFd();
        }
        folder = UniqueFd(RetryOnInterrupt([&] { return openat(folder.Get(), part.c_str(), kFolderFlags); }));
        if (!folder) return UniqueFd();
    }
    const std::string name = relative.substr(start);
    // The last component gets the caller's flags, which for kFileFlags include O_NOFOLLOW, so a
    // final link is refused too.
    return UniqueFd(RetryOnInterrupt([&] { return openat(folder.Get(), name.c_str(), flags); }));
}

// The output folder may be a link, as the user chose it; nothing below it is followed.
UniqueFd OpenOutputFolder(const std::string& path) {
    return UniqueFd(
        RetryOnInterrupt([&] { return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

}  // namespace

// Walks one folder after another, depth first, each opened from its parent's descriptor.
class LibraryIndex::Walker {
public:
    Walker(LibraryIndex& index, const struct stat* input, const std::atomic<bool>* stop)
        : index_(index), input_(input), stop_(stop) {}

    void Walk(int folderFd, uint32_t folder) {
        // fdopendir takes ownership of the descriptor and closedir closes it, so it gets a
        // duplicate and folderFd stays open for the fstatat and openat calls below. If the dup
        // fails, fdopendir fails and the folder is skipped.
        DIR* dir = fdopendir(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
        if (!dir) return;
        std::vector<std::string> subfolders;
        while (struct dirent* entry = readdir(dir)) {
            // Checked for each entry; files already found stay in the index.
            if (stop_ && *stop_) break;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            // Hidden folders are not the library's; pending files are no one's yet.
            const bool hidden = name.front() == '.';
            // Where d_type is DT_UNKNOWN these tests pass, and only the fstatat below decides.
            // Since it does not follow links, a link there is neither a folder nor a regular file
            // and is still dropped.
            if (entry->d_type == DT_LNK) continue;
            if (entry->d_type == DT_DIR && hidden) continue;
            if (hidden && IsPendingFileName(name)) continue;
            struct stat status;
            if (fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(status.st_mode)) {
                // The input folder is matched by device and inode, so it is left out however its
                // path is spelled. Subfolders wait until closedir, so at most one directory stream
                // is open at a time.
                if (!hidden && !IsInput(status)) subfolders.emplace_back(name);
            } else if (S_ISREG(status.st_mode)) {
                index_.files_.push_back(
                    {folder, std::string(name), FileKey::Of(status), status.st_uid});
            }
        }
        closedir(dir);
        for (const std::string& name : subfolders) {
            if (stop_ && *stop_) return;
            UniqueFd sub(RetryOnInterrupt([&] { return openat(folderFd, name.c_str(), kFolderFlags); }));
            // Opened with O_NOFOLLOW from the parent's descriptor, so a folder swapped for a link
            // since fstatat is skipped rather than followed.
            if (!sub) continue;  // gone, refused, or turned into a link meanwhile
            // Entry N of folders_ is the relative path of the folder that files with folder N sit
            // in. For example, parent "2017" and name "06" give "2017/06", and the root's "" gives
            // just the name.
            const std::string& parent = index_.folders_[folder];
            index_.folders_.push_back(parent.empty() ? name : parent + "/" + name);
            Walk(sub.Get(), static_cast<uint32_t>(index_.folders_.size() - 1));
        }
    }

private:
    bool IsInput(const struct stat& status) const {
        return input_ && status.st_dev == input_->st_dev && status.st_ino == input_->st_ino;
    }

    LibraryIndex& index_;
    const struct stat* input_;
    const std::atomic<bool>* stop_;
};

LibraryIndex LibraryIndex::Walk(const std::string& outputFolder, const std::string& inputFolder,
                                const std::atomic<bool>* stop) {
    LibraryIndex index;
    index.outputFolder_ = outputFolder;
    index.outputFd_ = OpenOutputFolder(outputFolder);
    // An output folder that cannot be opened gives no folders and no files, but outputFolder_ is
    // kept so OpenRelative can try again once the folder exists.
    if (!index.outputFd_) return index;
    struct stat input;
    // stat follows links here, so an input path that is a link to a folder inside the output still
    // matches by device and inode.
    const bool hasInput = !inputFolder.empty() && stat(inputFolder.c_str(), &input) == 0;
    // Folder 0 is the output folder itself, with the empty relative path.
    index.folders_.emplace_back();
    Walker(index, hasInput ? &input : nullptr, stop).Walk(index.outputFd_.Get(), 0);
    // std::sort is not stable, so the order within one size is unspecified.
    std::sort(index.files_.begin(), index.files_.end(),
              [](const LibraryFile& a, const LibraryFile& b) { return a.key.size < b.key.size; });
    return index;
}

std::span<const LibraryFile> LibraryIndex::WithSize(int64_t size) const {
    // equal_range calls the comparator both as (file, size) and as (size, file), so the if
    // constexpr picks which side is the LibraryFile. For sizes {10, 20, 20, 30}, asking for 20
    // gives the middle two files; a size not present gives an empty span.
    auto [first, last] = std::equal_range(
        files_.begin(), files_.end(), size,
        [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, LibraryFile>)
                return a.key.size < b;
            else
                return a < b.key.size;
        });
    return {first, last};
}

std::string LibraryIndex::RelativePath(const LibraryFile& file) const {
    const std::string& folder = folders_[file.folder];
    return folder.empty() ? file.name : folder + "/" + file.name;
}

std::string LibraryIndex::PathOf(const LibraryFile& file) const {
    return outputFolder_ + "/" + RelativePath(file);
}

UniqueFd LibraryIndex::OpenRelative(const std::string& relative, struct stat& status) const {
    // An output folder made after the walk (the job's first folder) is opened once it is there.
    if (!outputFd_) outputFd_ = OpenOutputFolder(outputFolder_);
    if (!outputFd_) return UniqueFd();
    UniqueFd fd = OpenWithoutLinks(outputFd_.Get(), relative, kFileFlags);
    // A failed fstat or a file that is not regular is reported as EINVAL, and its descriptor is
    // closed on return.
    if (fd && (fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))) {
        errno = EINVAL;
        return UniqueFd();
    }
    return fd;
}

UniqueFd LibraryIndex::Open(const LibraryFile& file) const {
    struct stat status;
    UniqueFd fd = OpenRelative(RelativePath(file), status);
    // A key that differs from the walk's means another file now stands at that path, so the read
    // of it is refused.
    if (fd && !SameKeyFile(status, file.key)) {
        errno = ESTALE;  // changed or replaced since the walk
        return UniqueFd();
    }
    return fd;
}

UniqueFd LibraryIndex::OpenBelow(const std::string& path, struct stat& status) const {
    const std::string prefix = outputFolder_ + "/";
    // A plain text prefix test, so the path must spell the output folder exactly as it was given.
    // A ".." after the prefix is still refused further down.
    if (path.compare(0, prefix.size(), prefix) != 0) {
        errno = EXDEV;
        return UniqueFd();
    }
    return OpenRelative(path.substr(prefix.size()), status);
}

}  // namespace sorvane
