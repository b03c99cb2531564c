#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
// only those candidates; hashes of the library come from the cache where they can, and a full
// byte comparison decides. A match is a regular file, never the source itself, reached without
// following a link.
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
    // The source is opened as the scan found it (SourceFile::Open).
    std::optional<KnownMatch> Find(const SourceFile& source);
    // An earlier file of the job: planned (a preview, which places nothing: it matches by its
    // source, the file at sourceIndex of the list), or placed at target (a run).
    void AddPlanned(size_t sourceIndex, int64_t size, std::string_view target);
    void AddPlaced(const std::string& target, int64_t size);
    // Whether the file a preview planned first to this target holds the source's bytes: a run
    // then finds the target taken by the same bytes, and the source already there.
    bool SameAsPlannedAt(const SourceFile& source, int64_t size, std::string_view target);

    const LibraryIndex& Index() const { return index_; }

private:
    struct Planned {
        uint32_t sourceIndex;
        int64_t size;
        std::optional<ContentHash> hash;  // of its bytes, once read
    };
    struct ContentHashOfHash {
        size_t operator()(const ContentHash& hash) const { return hash.high ^ hash.low; }
    };
    struct OpenSource {
        UniqueFd fd;
        struct stat status;
        std::optional<ContentHash> hash;  // once needed
    };

    std::optional<KnownMatch> MatchInLibrary(OpenSource& source);
    std::optional<KnownMatch> MatchInJob(OpenSource& source);
    std::optional<KnownMatch> MatchPlanned(OpenSource& source);
    // The planned file at place in planned_, compared with the source; read once, it is then
    // found by its hash.
    std::optional<KnownMatch> MatchPlannedAt(OpenSource& source, uint32_t place);
    // The candidate open at fd, found at path, when it holds the source's bytes. The
    // candidate's hash, once read, is kept in remembered where that is given.
    std::optional<KnownMatch> MatchOpen(OpenSource& source, UniqueFd candidate, std::string path,
                                        std::optional<ContentHash>* remembered = nullptr);
    // Whether a file of the job whose hash is remembered cannot hold the source's bytes, so
    // that it need not be opened again: many files of one size (a camera's uncompressed RAW
    // files) would otherwise each open every earlier one.
    bool RememberedOtherwise(OpenSource& source, const std::optional<ContentHash>& remembered);
    // The hash of an open file, from the cache where it has it.
    std::optional<ContentHash> HashOf(int fd, const struct stat& status);
    std::optional<ContentHash> SourceHash(OpenSource& source);
    bool Acceptable(const struct stat& source, const struct stat& candidate) const;

    LibraryIndex index_;
    HashCache& cache_;
    MatchOwners owners_;
    std::shared_ptr<const PathList> sources_;
    // The files a preview planned, in its order, and their places in it: by size those not read
    // yet, by hash those read (each is read once, not once for every later file of its size: a
    // folder of thousands of photos of one size would otherwise compare each with all before
    // it), and by the hash of their target.
    std::vector<Planned> planned_;
    std::unordered_set<int64_t> plannedSizes_;
    std::unordered_multimap<int64_t, uint32_t> plannedUnread_;
    std::unordered_multimap<ContentHash, uint32_t, ContentHashOfHash> plannedRead_;
    std::unordered_multimap<uint64_t, uint32_t> plannedByTarget_;
    PathList placedTargets_;
    std::vector<std::optional<ContentHash>> placedHashes_;  // beside placedTargets_, once read
    std::unordered_multimap<int64_t, uint32_t> placed_;  // by size, places in placedTargets_
};

}  // namespace sorvane
