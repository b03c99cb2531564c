#pragma once

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/CandidateFiles.h"
#include "engine/FileKey.h"
#include "engine/LibraryIndex.h"
#include "engine/PathList.h"
#include "platform/ContentHash.h"
#include "platform/SourceFile.h"
#include "platform/UniqueFd.h"

namespace sorvane {

class HashCache;

// Whose files may count as a match. A move removes its source when it matches, so it trusts
// only the running user's own files: nobody else's copy can make it remove a source.
enum class MatchOwners { Anyone, RunningUser };

// The file that already holds a source's bytes.
struct KnownMatch {
    std::string path;
    FileKey key;       // of the match, as compared
    ContentHash hash;  // of both
};

// Finds, for each source of a job, a file that already holds exactly its bytes: anywhere in the
// library (the output tree as walked once at the start of the job) or at the target of an
// earlier file of the same job. Only sources whose size equals a candidate's are hashed, and
// only those candidates, each once in a job (CandidateFiles); hashes of the library come from
// the cache where they can, without opening the file, and a full byte comparison decides. A
// match is a regular file, never the source itself, reached without following a link.
class KnownFiles {
public:
    // index: the output tree as walked at the start of the job (an empty one when only the
    // job's own files count); sources: the job's list, by whose places a preview names the
    // files it plans.
    KnownFiles(LibraryIndex index, HashCache& cache, MatchOwners owners,
               std::shared_ptr<const PathList> sources = std::make_shared<PathList>());

    // Whether any file of the library or of the job has this size: only then can a source of
    // that size match, and only then is it read.
    bool MayMatch(int64_t size) const;
    // The source is opened as the scan found it (SourceFile::Open). The hash of its bytes, where
    // they were read, goes to sourceHash: a preview that plans the source passes it on to
    // AddPlanned, so that the source need not be opened again as an earlier file of the job.
    std::optional<KnownMatch> Find(const SourceFile& source,
                                   std::optional<ContentHash>* sourceHash = nullptr);
    // An earlier file of the job: planned (a preview, which places nothing: it matches by its
    // source, the file at sourceIndex of the list), or placed at target (a run).
    void AddPlanned(size_t sourceIndex, int64_t size, std::string_view target,
                    std::optional<ContentHash> hash = std::nullopt);
    void AddPlaced(const std::string& target, int64_t size);
    // Whether the file a preview planned first to this target holds the source's bytes: a run
    // then finds the target taken by the same bytes, and the source already there.
    bool SameAsPlannedAt(const SourceFile& source, int64_t size, std::string_view target);

    const LibraryIndex& Index() const { return index_; }

private:
    struct Planned {
        uint32_t sourceIndex;
        int64_t size;
    };
    struct OpenSource {
        UniqueFd fd;
        struct stat status;
        std::optional<ContentHash> hash;  // once needed
    };
    // Tries one candidate, named by its id, on the source.
    using TryCandidate = std::function<std::optional<KnownMatch>(uint32_t id)>;

    std::optional<KnownMatch> MatchInLibrary(OpenSource& source);
    std::optional<KnownMatch> MatchPlaced(OpenSource& source);
    std::optional<KnownMatch> MatchPlanned(OpenSource& source);
    // The candidates of the source's size that hold its hash, tried earliest first, once those
    // not read yet have been read.
    std::optional<KnownMatch> MatchAmong(CandidateFiles& candidates, OpenSource& source,
                                         const CandidateFiles::ReadHash& read,
                                         const TryCandidate& tryCandidate);
    // The library files of a size go among the candidates when a source of that size first
    // comes; those a move may not match never do.
    void AddLibrarySize(int64_t size);
    std::optional<ContentHash> LibraryHash(const LibraryFile& file);
    // The candidate open at fd, found at path, when it holds the source's bytes.
    std::optional<KnownMatch> MatchOpen(OpenSource& source, UniqueFd candidate, std::string path);
    std::optional<ContentHash> HashOfOpened(UniqueFd fd);
    std::optional<ContentHash> SourceHash(OpenSource& source);
    bool Acceptable(const struct stat& source, const struct stat& candidate) const;

    LibraryIndex index_;
    HashCache& cache_;
    MatchOwners owners_;
    std::shared_ptr<const PathList> sources_;
    // The library's files by their place in the index, for the sizes a source has asked for.
    CandidateFiles library_;
    std::unordered_set<int64_t> librarySizes_;
    // The files a preview planned, in its order, and the place of the first planned to each
    // target (by the target's hash).
    std::vector<Planned> planned_;
    CandidateFiles plannedCandidates_;
    std::unordered_map<uint64_t, uint32_t> firstByTarget_;
    // The files a run placed, by their places in placedTargets_.
    PathList placedTargets_;
    CandidateFiles placed_;
};

}  // namespace sorvane
