#include "engine/KnownFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/HashCache.h"
#include "platform/FileContent.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {
namespace {

UniqueFd OpenSourceFile(const std::string& path, struct stat& status) {
    // A source may be a link to a file: the scan lists it as that file.
    UniqueFd fd(RetryOnInterrupt(
        [&] { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    return fd;
}

}  // namespace

KnownFiles::KnownFiles(LibraryIndex index, HashCache& cache, MatchOwners owners)
    : index_(std::move(index)), cache_(cache), owners_(owners) {}

std::optional<KnownMatch> KnownFiles::Find(const std::string& sourcePath) {
    OpenSource source;
    source.fd = OpenSourceFile(sourcePath, source.status);
    // Empty files all hold the same nothing: none of them is taken for another.
    if (!source.fd || source.status.st_size == 0) return std::nullopt;
    if (auto match = MatchInLibrary(source)) return match;
    return MatchPlaced(source);
}

void KnownFiles::AddPlaced(const std::string& source, const std::string& target) {
    // A moved file is at its target already; a planned one still at its source.
    struct stat status;
    if (stat(source.c_str(), &status) != 0 && stat(target.c_str(), &status) != 0) return;
    if (!S_ISREG(status.st_mode) || status.st_size == 0) return;
    placedBySize_[status.st_size].push_back({source, target});
}

std::optional<KnownMatch> KnownFiles::MatchInLibrary(OpenSource& source) {
    for (const LibraryFile& file : index_.WithSize(source.status.st_size)) {
        if (FileKey::Of(source.status).SameFile(file.key)) continue;
        if (owners_ == MatchOwners::RunningUser && file.owner != geteuid()) continue;
        UniqueFd fd = index_.Open(file);
        if (!fd) continue;
        struct stat status;
        if (fstat(fd.Get(), &status) != 0 || !Acceptable(source.status, status)) continue;
        std::optional<ContentHash> own = SourceHash(source);
        if (!own) return std::nullopt;
        std::optional<ContentHash> hash = HashOf(fd.Get(), status);
        if (hash != own) continue;
        if (auto match = Confirm(source, fd.Get(), status, index_.PathOf(file), *hash))
            return match;
    }
    return std::nullopt;
}

std::optional<KnownMatch> KnownFiles::MatchPlaced(OpenSource& source) {
    auto placed = placedBySize_.find(source.status.st_size);
    if (placed == placedBySize_.end()) return std::nullopt;
    for (const Placed& earlier : placed->second) {
        struct stat status;
        // The target once it is there (opened as the library's files are); the earlier source
        // while it is not (a preview places nothing).
        std::string path = earlier.target;
        UniqueFd fd = index_.OpenBelow(earlier.target, status);
        if (!fd) {
            if (errno != ENOENT) continue;
            path = earlier.source;
            fd = OpenSourceFile(earlier.source, status);
            if (!fd) continue;
        }
        if (!Acceptable(source.status, status)) continue;
        std::optional<ContentHash> own = SourceHash(source);
        if (!own) return std::nullopt;
        std::optional<ContentHash> hash = HashOf(fd.Get(), status);
        if (hash != own) continue;
        if (auto match = Confirm(source, fd.Get(), status, std::move(path), *hash)) return match;
    }
    return std::nullopt;
}

bool KnownFiles::Acceptable(const struct stat& source, const struct stat& candidate) const {
    if (FileKey::Of(source).SameFile(FileKey::Of(candidate))) return false;
    if (candidate.st_size != source.st_size) return false;
    return owners_ == MatchOwners::Anyone || candidate.st_uid == geteuid();
}

std::optional<ContentHash> KnownFiles::HashOf(int fd, const struct stat& status) {
    const FileKey key = FileKey::Of(status);
    if (std::optional<ContentHash> cached = cache_.Find(key)) return cached;
    std::optional<ContentHash> hash = HashFileContent(fd);
    struct stat after;
    // A file written while it was read has no hash that holds.
    if (!hash || fstat(fd, &after) != 0 || !(FileKey::Of(after) == key)) return std::nullopt;
    cache_.Store(key, *hash);
    return hash;
}

std::optional<ContentHash> KnownFiles::SourceHash(OpenSource& source) {
    if (!source.hash) source.hash = HashOf(source.fd.Get(), source.status);
    return source.hash;
}

std::optional<KnownMatch> KnownFiles::Confirm(OpenSource& source, int candidateFd,
                                              const struct stat& candidate, std::string path,
                                              const ContentHash& hash) {
    if (CompareOpenFileContent(source.fd.Get(), candidateFd) != ContentMatch::Same)
        return std::nullopt;
    return KnownMatch{std::move(path), FileKey::Of(candidate), hash};
}

}  // namespace sorvane
