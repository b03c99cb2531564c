#include "engine/KnownFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/HashCache.h"
#include "platform/FileContent.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {
KnownFiles::KnownFiles(LibraryIndex index, HashCache& cache, MatchOwners owners,
                       std::shared_ptr<const PathList> sources)
    : index_(std::move(index)), cache_(cache), owners_(owners), sources_(std::move(sources)) {}

bool KnownFiles::MayMatch(int64_t size) const {
    return size > 0 && (!index_.WithSize(size).empty() || plannedSizes_.contains(size) ||
                        placed_.contains(size));
}

std::optional<KnownMatch> KnownFiles::Find(const SourceFile& sourceFile) {
    OpenSource source;
    OpenedFile opened = sourceFile.Open();
    source.fd = std::move(opened.fd);
    source.status = opened.status;
    // Empty files all hold the same nothing: none of them is taken for another.
    if (!source.fd || source.status.st_size == 0) return std::nullopt;
    if (auto match = MatchInLibrary(source)) return match;
    return MatchInJob(source);
}

void KnownFiles::AddPlanned(size_t sourceIndex, int64_t size, std::string_view target) {
    if (size <= 0) return;
    const auto place = static_cast<uint32_t>(planned_.size());
    planned_.push_back({static_cast<uint32_t>(sourceIndex), size, std::nullopt});
    plannedSizes_.insert(size);
    plannedUnread_.emplace(size, place);
    plannedByTarget_.emplace(std::hash<std::string_view>()(target), place);
}

void KnownFiles::AddPlaced(const std::string& target, int64_t size) {
    if (size <= 0) return;
    placed_.emplace(size, static_cast<uint32_t>(placedTargets_.size()));
    placedTargets_.Append(target);
    placedHashes_.emplace_back();
}

bool KnownFiles::SameAsPlannedAt(const SourceFile& source, int64_t size, std::string_view target) {
    // The first file planned to the target decides, as the first to arrive there in a run.
    std::optional<uint32_t> first;
    auto [from, to] = plannedByTarget_.equal_range(std::hash<std::string_view>()(target));
    for (auto earlier = from; earlier != to; ++earlier)
        if (planned_[earlier->second].size == size && (!first || earlier->second < *first))
            first = earlier->second;
    return first && CompareSources(source, sources_->Source(planned_[*first].sourceIndex)) ==
                        ContentMatch::Same;
}

std::optional<KnownMatch> KnownFiles::MatchInLibrary(OpenSource& source) {
    for (const LibraryFile& file : index_.WithSize(source.status.st_size)) {
        if (FileKey::Of(source.status).SameFile(file.key)) continue;
        if (owners_ == MatchOwners::RunningUser && file.owner != geteuid()) continue;
        if (auto match = MatchOpen(source, index_.Open(file), index_.PathOf(file))) return match;
    }
    return std::nullopt;
}

std::optional<KnownMatch> KnownFiles::MatchInJob(OpenSource& source) {
    const int64_t size = source.status.st_size;
    struct stat unused;
    auto [placedFirst, placedLast] = placed_.equal_range(size);
    for (auto placed = placedFirst; placed != placedLast; ++placed) {
        std::optional<ContentHash>& remembered = placedHashes_[placed->second];
        if (RememberedOtherwise(source, remembered)) continue;
        // A placed file is opened as the library's are, never through a link.
        std::string target = placedTargets_[placed->second];
        UniqueFd fd = index_.OpenBelow(target, unused);
        if (auto match = MatchOpen(source, std::move(fd), std::move(target), &remembered))
            return match;
    }
    return MatchPlanned(source);
}

std::optional<KnownMatch> KnownFiles::MatchPlanned(OpenSource& source) {
    // Those of its size not read yet, each read now for the last time; then those read before
    // with its hash, earliest planned first.
    auto [unread, unreadEnd] = plannedUnread_.equal_range(source.status.st_size);
    while (unread != unreadEnd) {
        const uint32_t place = unread->second;
        std::optional<KnownMatch> match = MatchPlannedAt(source, place);
        if (const std::optional<ContentHash>& hash = planned_[place].hash) {
            plannedRead_.emplace(*hash, place);
            unread = plannedUnread_.erase(unread);
        } else {
            ++unread;
        }
        if (match) return match;
    }
    if (plannedRead_.empty()) return std::nullopt;
    const std::optional<ContentHash> own = SourceHash(source);
    if (!own) return std::nullopt;
    std::vector<uint32_t> alike;
    auto [read, readEnd] = plannedRead_.equal_range(*own);
    for (; read != readEnd; ++read)
        if (planned_[read->second].size == source.status.st_size) alike.push_back(read->second);
    std::sort(alike.begin(), alike.end());
    for (const uint32_t place : alike)
        if (std::optional<KnownMatch> match = MatchPlannedAt(source, place)) return match;
    return std::nullopt;
}

std::optional<KnownMatch> KnownFiles::MatchPlannedAt(OpenSource& source, uint32_t place) {
    Planned& planned = planned_[place];
    // A planned file is still a source, opened as the scan found it (through a link only where
    // it found one).
    const SourceFile plannedSource = sources_->Source(planned.sourceIndex);
    OpenedFile opened = plannedSource.Open();
    return MatchOpen(source, std::move(opened.fd), plannedSource.Path(), &planned.hash);
}

// A remembered hash only ever spares an open: a file that changed since it was read is passed
// over, never taken for a match, which still needs its bytes compared.
bool KnownFiles::RememberedOtherwise(OpenSource& source,
                                     const std::optional<ContentHash>& remembered) {
    if (!remembered) return false;
    const std::optional<ContentHash> own = SourceHash(source);
    return !own || *own != *remembered;
}

std::optional<KnownMatch> KnownFiles::MatchOpen(OpenSource& source, UniqueFd candidate,
                                                std::string path,
                                                std::optional<ContentHash>* remembered) {
    struct stat status;
    if (!candidate || fstat(candidate.Get(), &status) != 0 || !Acceptable(source.status, status))
        return std::nullopt;
    std::optional<ContentHash> own = SourceHash(source);
    if (!own) return std::nullopt;
    const std::optional<ContentHash> theirs = HashOf(candidate.Get(), status);
    if (remembered) *remembered = theirs;
    if (theirs != own) return std::nullopt;
    if (CompareOpenFileContent(source.fd.Get(), candidate.Get()) != ContentMatch::Same)
        return std::nullopt;
    return KnownMatch{std::move(path), FileKey::Of(status), *own};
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

}  // namespace sorvane
