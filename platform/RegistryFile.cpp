#include "platform/RegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/DescriptorWrite.h"
#include "platform/FolderOps.h"
#include "platform/PathText.h"
#include "platform/UniqueFd.h"
#include "platform/UserFolders.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// A settings file is a few kilobytes, a few megabytes with thousands of long rules; anything far
// larger is something else stored under its name.
constexpr off_t kLargestSettingsFile = 16 * 1024 * 1024;
// A rewrite may drop this much that could not be read (a damaged line or two, a comment), or as
// much as it keeps; a file that holds more it cannot read is not replaced.
constexpr size_t kDroppableBytes = 4096;
// Temporary files are named <file><kTemporaryMark>XXXXXX beside the file.
constexpr std::string_view kTemporaryMark = ".new-";
constexpr size_t kTemporaryRandomChars = 6;
constexpr mode_t kNewFileMode = 0600;

std::string ConfigHome() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

// Reads up to size bytes; false (with errno) on a read error. Fewer only at the end of the file.
bool ReadUpTo(int fd, std::string& text, size_t size) {
    text.assign(size, '\0');
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(fd, text.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return true;
}

// The lock file beside the settings file. Where the folder cannot be written (a read-only file
// system) an existing lock file is still locked through a read-only descriptor, so that the
// failure shows where it truly is: at writing the file. A link at its name is never followed
// (ELOOP): the file would be made wherever the link leads, outside the settings folder.
UniqueFd OpenLockFile(const std::string& path) {
    UniqueFd lock(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (lock || errno == ELOOP) return lock;
    int openError = errno;
    lock = UniqueFd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!lock) errno = openError;
    return lock;
}

// The file being replaced keeps its owner, group and permission bits, so that a run as root
// (through sudo, say) does not leave the user a settings file it cannot read.
void TakeOverOwnership(int fd, const std::string& replacedPath) {
    struct stat old;
    if (stat(replacedPath.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        fchmod(fd, kNewFileMode);
        return;
    }
    // Only root may give a file away; anyone else keeps it as its own, as the old one was.
    [[maybe_unused]] int given = fchown(fd, old.st_uid, old.st_gid);
    fchmod(fd, old.st_mode & 0777);
}

}  // namespace

std::string RegistryFile::DefaultPath() { return ConfigHome() + "/sorvane/registry.reg"; }

RegistryFile::RegistryFile(std::string path, std::optional<std::string> homeKey)
    : path_(std::move(path)), homeKey_(std::move(homeKey)) {}

LoadedRegistry RegistryFile::Load() const {
    LoadedRegistry loaded;
    auto refuse = [&](RegistryFileProblem problem, int systemError) {
        loaded.refusal = {problem, systemError, path_};
        return std::move(loaded);
    };
    // Non-blocking, so that a FIFO put in the file's place cannot hang the program.
    UniqueFd fd(open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT) return loaded;  // no settings yet: every value reads its default
        return refuse(RegistryFileProblem::Unreadable, errno);
    }
    struct stat status;
    if (fstat(fd.Get(), &status) != 0) return refuse(RegistryFileProblem::Unreadable, errno);
    if (S_ISDIR(status.st_mode)) return refuse(RegistryFileProblem::Unreadable, EISDIR);
    if (!S_ISREG(status.st_mode)) return refuse(RegistryFileProblem::NotAFile, 0);

    const bool tooLarge = status.st_size > kLargestSettingsFile;
    std::string text;
    size_t readSize = static_cast<size_t>(std::min(status.st_size, kLargestSettingsFile));
    if (!ReadUpTo(fd.Get(), text, readSize)) return refuse(RegistryFileProblem::Unreadable, errno);
    // Of a file too large to read whole, the lines that were read whole are read.
    if (tooLarge) text.resize(text.find_last_of('\n') + 1);

    loaded.document = RegistryDocument::Parse(text, homeKey_);
    const TextCoverage& coverage = loaded.document.Coverage();
    if (tooLarge) return refuse(RegistryFileProblem::TooLarge, 0);
    // Every settings file written begins so; anything else is some other file under its name.
    if (!text.empty() && !RegistryDocument::StartsWithHeader(text))
        return refuse(RegistryFileProblem::NotRegistryText, 0);
    if (coverage.droppedBytes > std::max(kDroppableBytes, coverage.keptBytes))
        return refuse(RegistryFileProblem::NotRegistryText, 0);
    return loaded;
}

bool RegistryFile::Fail(RegistryFileProblem problem, int systemError, const std::string& path) {
    failure_ = {problem, systemError, path};
    return false;
}

bool RegistryFile::Update(const std::function<bool(RegistryDocument&)>& change) {
    failure_ = {};
    std::string folder = FolderOf(path_);
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError)
        return Fail(RegistryFileProblem::FolderNotCreated, folderError.value(), folder);

    const std::string lockPath = folder + "/registry.lock";
    UniqueFd lock = OpenLockFile(lockPath);
    int lockError = errno;
    while (lock && flock(lock.Get(), LOCK_EX) != 0) {
        lockError = errno;
        if (lockError != EINTR) lock.Reset();
    }
    LoadedRegistry loaded = Load();
    // A file that must not be replaced is the deeper cause when the lock fails as well (both
    // left to root by a run through sudo, say).
    if (loaded.refusal) {
        failure_ = loaded.refusal;
        return false;
    }
    if (!lock && lockError == ELOOP) return Fail(RegistryFileProblem::LockIsLink, 0, lockPath);
    if (!lock) return Fail(RegistryFileProblem::NotLocked, lockError, path_);
    if (!change(loaded.document)) return false;
    RemoveStaleTemporaryFiles();
    return WriteAtomically(loaded.document.Serialize());
    // The lock ends when its descriptor closes.
}

bool RegistryFile::WriteAtomically(const std::string& text) {
    std::string temporary = path_ + std::string(kTemporaryMark) + "XXXXXX";
    UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) return Fail(RegistryFileProblem::NotReplaced, errno, path_);
    TakeOverOwnership(fd.Get(), path_);
    bool written = WriteAll(fd.Get(), text) && fsync(fd.Get()) == 0;
    int writeError = errno;
    fd.Reset();
    if (!written || rename(temporary.c_str(), path_.c_str()) != 0) {
        if (written) writeError = errno;
        unlink(temporary.c_str());
        return Fail(RegistryFileProblem::NotReplaced, writeError, path_);
    }
    // The new name itself must survive a crash as well as the content.
    SyncFolder(FolderOf(path_));
    return true;
}

// A writer killed between making its temporary file and renaming it leaves the file behind.
// Temporary files exist only while their writer holds the lock, so any found by the holder of
// the lock is such a leftover.
void RegistryFile::RemoveStaleTemporaryFiles() const {
    const fs::path file(path_);
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTemporaryRandomChars && name.starts_with(prefix))
            fs::remove(entry.path(), error);
    }
}

}  // namespace sorvane
