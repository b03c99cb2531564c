#include "platform/PendingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

// The hidden names: prefix, 16 hex digits of the target name's hash, "-", 16 random hex digits.
constexpr std::string_view kCopyDataPrefix = ".sorvane-copying-";
constexpr std::string_view kMoveMarkPrefix = ".sorvane-moving-";
constexpr size_t kHexDigits = 16;
// Earlier versions named their temporary files so, with six letters and digits after it.
constexpr std::string_view kEarlierPrefix = ".sorvane-copy-";
constexpr size_t kEarlierRandomLength = 6;

// FNV-1a: a target name of up to 255 bytes does not fit into a hidden name beside it, its hash
// does, and it is all that is needed to find the claimed target again.
uint64_t NameHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : name) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Hex(uint64_t value) {
    char text[kHexDigits + 1];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

uint64_t RandomNumber() {
    uint64_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) return value;
    // Without the kernel's randomness the clock, the process and a counter still make names
    // that differ; O_EXCL settles the rest.
    static std::atomic<uint64_t> counter{0};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return NameHash(std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) + "." +
                    std::to_string(getpid()) + "." + std::to_string(counter++));
}

bool IsHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What a hidden name says about the file that carries it.
struct PendingName {
    PendingPurpose purpose = PendingPurpose::CopyData;
    std::optional<uint64_t> targetHash;  // none in the names of earlier versions
    bool locked = true;                  // earlier versions took no lock on their files
};

std::optional<PendingName> ParsePendingName(std::string_view name) {
    for (auto [prefix, purpose] : {std::pair{kCopyDataPrefix, PendingPurpose::CopyData},
                                   std::pair{kMoveMarkPrefix, PendingPurpose::MoveMark}}) {
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = name.substr(prefix.size());
        if (rest.size() != 2 * kHexDigits + 1 || rest[kHexDigits] != '-') return std::nullopt;
        std::string_view hash = rest.substr(0, kHexDigits), random = rest.substr(kHexDigits + 1);
        if (!IsHex(hash) || !IsHex(random)) return std::nullopt;
        return PendingName{purpose, std::stoull(std::string(hash), nullptr, 16)};
    }
    if (name.starts_with(kEarlierPrefix)) {
        std::string_view random = name.substr(kEarlierPrefix.size());
        if (random.size() != kEarlierRandomLength) return std::nullopt;
        for (char c : random)
            if (!IsLetterOrDigit(c)) return std::nullopt;
        return PendingName{PendingPurpose::CopyData, std::nullopt, false};
    }
    return std::nullopt;
}

}  // namespace

bool IsPendingFileName(std::string_view name) { return ParsePendingName(name).has_value(); }

namespace {

std::string HiddenName(const std::string& targetName, PendingPurpose purpose) {
    std::string_view prefix =
        purpose == PendingPurpose::CopyData ? kCopyDataPrefix : kMoveMarkPrefix;
    return std::string(prefix) + Hex(NameHash(targetName)) + "-" + Hex(RandomNumber());
}

using Clock = std::chrono::system_clock;

Clock::time_point TimeOf(const struct timespec& time) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

// The later of the last change of content and of status: a pending file's last-write time is
// set to its source's, which can be old, but setting it changes its status time.
Clock::time_point LastChange(const struct stat& status) {
    return std::max(TimeOf(status.st_mtim), TimeOf(status.st_ctim));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while name in the folder is still the file open as fd.
bool StillNamed(int folderFd, const std::string& name, int fd) {
    struct stat named, open;
    return fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &open) == 0 && SameFile(named, open);
}

// The names in the folder, listed through a description of its own, so that the listing neither
// depends on nor moves the position of the descriptor the folder is held by.
std::vector<std::string> EntryNames(int folderFd) {
    std::vector<std::string> names;
    int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return names;
    DIR* dir = fdopendir(listFd);
    if (!dir) {
        close(listFd);
        return names;
    }
    while (struct dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// A pending file left by a transfer that has ended, opened and locked so that no other run
// starts to clean it up at the same time.
struct StalePendingFile {
    std::string name;
    UniqueFd lock;
};

// The pending file name in folder, locked, when it is stale: a regular file that no running
// transfer holds. Its lock decides where the file system keeps locks and the file's maker took
// one; its age (a change before runStart) where not.
std::optional<StalePendingFile> LockIfStale(int folderFd, const std::string& name,
                                            const PendingName& pending, Clock::time_point runStart,
                                            struct stat& status) {
    UniqueFd fd(RetryOnInterrupt([&] {
        return openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }));
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const bool locked = RetryOnInterrupt([&] { return flock(fd.Get(), LOCK_EX | LOCK_NB); }) == 0;
    if (!locked && errno == EWOULDBLOCK) return std::nullopt;  // a transfer or clean-up holds it
    // Its maker locks it from the moment it exists, so a lock that is free now means the maker
    // has died, even within the second this run began. Without a lock service, and for earlier
    // versions that took no lock, a file that changed since this run began may be another
    // run's, and is kept; what a running transfer loses if it is not is its pending file, and
    // that transfer fails without harm.
    if ((!locked || !pending.locked) && LastChange(status) >= runStart) return std::nullopt;
    struct stat named;
    if (fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(named, status))
        return std::nullopt;  // the name was removed or given to another file meanwhile
    return StalePendingFile{name, std::move(fd)};
}

// True for an empty regular file that last changed before runStart: what a transfer leaves
// under its target name when it dies between claiming the name and renaming onto it. A claim
// has no lock of its own, so its age keeps the claim of a transfer still running safe.
bool IsStaleClaim(int folderFd, const std::string& name, Clock::time_point runStart) {
    struct stat status;
    return fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode) && status.st_size == 0 && LastChange(status) < runStart;
}

}  // namespace

std::optional<PendingFile> PendingFile::Create(int folderFd, const std::string& targetName,
                                               PendingPurpose purpose, Nameless nameless) {
    if (nameless == Nameless::Allowed)
        if (std::optional<PendingFile> file = CreateNameless(folderFd)) return file;
    UniqueFd folder(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (!folder) return std::nullopt;
    // A random part drawn twice is drawn again; a file system that calls every name taken
    // gets a few tries, not an endless loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = HiddenName(targetName, purpose);
        UniqueFd fd(RetryOnInterrupt([&] {
            return openat(folderFd, name.c_str(),
                          O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        }));
        if (!fd && errno == EEXIST) continue;
        if (!fd) return std::nullopt;
        // Locked at once. Between the create and the lock another run's clean-up may have taken
        // the file for a dead run's (its lock was free): it is that clean-up's to remove, and a
        // new one is made. Without a lock service the file's age alone protects it.
        const bool locked =
            RetryOnInterrupt([&] { return flock(fd.Get(), LOCK_EX | LOCK_NB); }) == 0;
        if (!locked && errno == EWOULDBLOCK) continue;
        if (locked && !StillNamed(folderFd, name, fd.Get())) continue;
        return PendingFile(std::move(fd), std::move(folder), std::move(name));
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<PendingFile> PendingFile::CreateNameless(int folderFd) {
    // A nameless file is linked into place through /proc, which must be there for it.
    static const bool canLinkNameless = access("/proc/self/fd", X_OK) == 0;
    if (!canLinkNameless) {
        errno = EOPNOTSUPP;
        return std::nullopt;
    }
    UniqueFd fd(RetryOnInterrupt(
        [&] { return openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); }));
    if (!fd) return std::nullopt;
    return PendingFile(std::move(fd), UniqueFd(), "");  // no name to remove
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : fd_(std::move(other.fd_)), folder_(std::move(other.folder_)), name_(std::move(other.name_)) {
    other.name_.clear();
}

PendingFile::~PendingFile() {
    // Removed while still locked, so that no clean-up of another run takes it meanwhile.
    if (!name_.empty()) unlinkat(folder_.Get(), name_.c_str(), 0);
}

void RemoveStalePendingFiles(int folderFd, Clock::time_point runStart) {
    std::vector<std::string> names = EntryNames(folderFd);
    std::vector<StalePendingFile> stale;
    std::unordered_set<uint64_t> claimedNames;
    for (const std::string& name : names) {
        std::optional<PendingName> pending = ParsePendingName(name);
        if (!pending) continue;
        struct stat status;
        std::optional<StalePendingFile> file =
            LockIfStale(folderFd, name, *pending, runStart, status);
        if (!file) continue;
        // The transfer may have died holding its target name with an empty file: a move mark
        // says so always (empty files move by copy), copy data when it was not empty itself.
        bool mayHaveClaimed = pending->purpose == PendingPurpose::MoveMark || status.st_size > 0;
        if (pending->targetHash && mayHaveClaimed) claimedNames.insert(*pending->targetHash);
        stale.push_back(std::move(*file));
    }
    // The claims go before the pending files that explain them: a clean-up that dies in between
    // leaves what the next one understands.
    if (!claimedNames.empty()) {
        for (const std::string& name : names) {
            if (ParsePendingName(name) || !claimedNames.contains(NameHash(name))) continue;
            if (IsStaleClaim(folderFd, name, runStart)) unlinkat(folderFd, name.c_str(), 0);
        }
    }
    for (const StalePendingFile& file : stale) unlinkat(folderFd, file.name.c_str(), 0);
}

}  // namespace sorvane
