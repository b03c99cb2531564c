#include "engine/KnownFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/HashCache.h"
#include "platform/FileContent.h"
#include "platform/RetryOnInterrupt.h"

namespace sorvane {
KnownFiles::KnownFiles(LibraryIndex index, HashCache& cache, MatchOwners owners,
                       std::shared_ptr<const PathList> sources)
    : index_(std::move(index)), cache_(cache), owners_(owners), sources_(std::move(sources)) {}

bool KnownFiles::MayMatch(int64_t size) const {
    return size > 0 && (!index_.WithSize(size).empty() || plannedCandidates_.HasSize(size) ||
                        placed_.HasSize(size));
}

std::optional<KnownMatch> KnownFiles::Find(const SourceFile& sourceFile,
                                           std::optional<ContentHash>* sourceHash) {
    OpenSource source;
    OpenedFile opened = sourceFile.Open();
    source.fd = std::move(opened.fd);
    source.status = opened.status;
    // Empty files all hold the same nothing: none of them is taken for another.
    if (!source.fd || source.status.st_size == 0) return std::nullopt;
    std::optional<KnownMatch> match = MatchInLibrary(source);
    if (!match) match = MatchPlaced(source);
    if (!match) match = MatchPlanned(source);
    if (sourceHash) *sourceHash = source.hash;
    return match;
}

void KnownFiles::AddPlanned(size_t sourceIndex, int64_t size, std::string_view target,
                            std::optional<ContentHash> hash) {
    if (size <= 0) return;
    const auto place = static_cast<uint32_t>(planned_.size());
    planned_.push_back({static_cast<uint32_t>(sourceIndex), size});
    plannedCandidates_.Add(place, size, hash);
    firstByTarget_.emplace(std::hash<std::string_view>()(target), place);
}

void KnownFiles::AddPlaced(const std::string& target, int64_t size) {
    if (size <= 0) return;
    placed_.Add(static_cast<uint32_t>(placedTargets_.size()), size);
    placedTargets_.Append(target);
}

bool KnownFiles::SameAsPlannedAt(const SourceFile& source, int64_t size, std::string_view target) {
    // The first file planned to the target decides, as the first to arrive there in a run.
    auto first = firstByTarget_.find(std::hash<std::string_view>()(target));
    if (first == firstByTarget_.end()) return false;
    const Planned& planned = planned_[first->second];
    return planned.size == size &&
           CompareSources(source, sources_->Source(planned.sourceIndex)) == ContentMatch::Same;
}

std::optional<KnownMatch> KnownFiles::MatchInLibrary(OpenSource& source) {
    const int64_t size = source.status.st_size;
    if (index_.WithSize(size).empty()) return std::nullopt;
    AddLibrarySize(size);
    const std::span<const LibraryFile> files = index_.Files();
    return MatchAmong(
        library_, source, [&](uint32_t place) { return LibraryHash(files[place]); },
        [&](uint32_t place) -> std::optional<KnownMatch> {
            const LibraryFile& file = files[place];
            if (FileKey::Of(source.status).SameFile(file.key)) return std::nullopt;
            return MatchOpen(source, index_.Open(file), index_.PathOf(file));
        });
}

void KnownFiles::AddLibrarySize(int64_t size) {
    if (!librarySizes_.insert(size).second) return;
    const std::span<const LibraryFile> files = index_.Files();
    for (const LibraryFile& file : index_.WithSize(size))
        if (owners_ == MatchOwners::Anyone || file.owner == geteuid())
            library_.Add(static_cast<uint32_t>(&file - files.data()), size);
}

// A library file's hash is known to the cache by the state the walk saw, so that a library
// hashed by an earlier job is not opened again to be ruled out.
std::optional<ContentHash> KnownFiles::LibraryHash(const LibraryFile& file) {
    if (std::optional<ContentHash> cached = cache_.Find(file.key)) return cached;
    return HashOfOpened(index_.Open(file));
}

std::optional<KnownMatch> KnownFiles::MatchPlaced(OpenSource& source) {
    // A placed file is opened as the library's are, never through a link.
    auto open = [&](uint32_t place) {
        struct stat unused;
        return index_.OpenBelow(placedTargets_[place], unused);
    };
    return MatchAmong(
        placed_, source, [&](uint32_t place) { return HashOfOpened(open(place)); },
        [&](uint32_t place) { return MatchOpen(source, open(place), placedTargets_[place]); });
}

std::optional<KnownMatch> KnownFiles::MatchPlanned(OpenSource& source) {
    // A planned file is still a source, opened as the scan found it (through a link only where
    // it found one).
    auto sourceAt = [&](uint32_t place) { return sources_->Source(planned_[place].sourceIndex); };
    return MatchAmong(
        plannedCandidates_, source,
        [&](uint32_t place) { return HashOfOpened(sourceAt(place).Open().fd); },
        [&](uint32_t place) {
            const SourceFile planned = sourceAt(place);
            return MatchOpen(source, planned.Open().fd, planned.Path());
        });
}

std::optional<KnownMatch> KnownFiles::MatchAmong(CandidateFiles& candidates, OpenSource& source,
                                                 const CandidateFiles::ReadHash& read,
                                                 const TryCandidate& tryCandidate) {
    const int64_t size = source.status.st_size;
    candidates.ReadUnread(size, read);
    if (!candidates.HasRead(size)) return std::nullopt;
    const std::optional<ContentHash> own = SourceHash(source);
    if (!own) return std::nullopt;
    // A file that changed since it was read is passed over, never taken for a match: the
    // remembered hash only spares opening the others, and each match still has its bytes
    // compared whole.
    for (const uint32_t id : candidates.WithHash(size, *own))
        if (std::optional<KnownMatch> match = tryCandidate(id)) return match;
    return std::nullopt;
}

std::optional<KnownMatch> KnownFiles::MatchOpen(OpenSource& source, UniqueFd candidate,
                                                std::string path) {
    struct stat status;
    if (!candidate || fstat(candidate.Get(), &status) != 0 || !Acceptable(source.status, status))
        return std::nullopt;
    std::optional<ContentHash> own = SourceHash(source);
    if (!own) return std::nullopt;
    if (cache_.HashOf(candidate.Get(), status) != own) return std::nullopt;
    if (CompareOpenFileContent(source.fd.Get(), candidate.Get()) != ContentMatch::Same)
        return std::nullopt;
    return KnownMatch{std::move(path), FileKey::Of(status), *own};
}

bool KnownFiles::Acceptable(const struct stat& source, const struct stat& candidate) const {
    if (FileKey::Of(source).SameFile(FileKey::Of(candidate))) return false;
    if (candidate.st_size != source.st_size) return false;
    return owners_ == MatchOwners::Anyone || candidate.st_uid == geteuid();
}

std::optional<ContentHash> KnownFiles::HashOfOpened(UniqueFd fd) {
    struct stat status;
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return cache_.HashOf(fd.Get(), status);
}

std::optional<ContentHash> KnownFiles::SourceHash(OpenSource& source) {
    if (!source.hash) source.hash = cache_.HashOf(source.fd.Get(), source.status);
    return source.hash;
}

}  // namespace sorvane
