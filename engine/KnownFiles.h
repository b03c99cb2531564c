#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ContentHash.h"
#include "engine/FileKey.h"
#include "engine/LibraryIndex.h"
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
    KnownFiles(LibraryIndex index, HashCache& cache, MatchOwners owners);

    std::optional<KnownMatch> Find(const std::string& source);
    // An earlier file of the job goes from source to target: a later source with its bytes
    // matches it, at its target once it is there, at its source until then (a preview).
    void AddPlaced(const std::string& source, const std::string& target);

    const LibraryIndex& Index() const { return index_; }

private:
    struct Placed {
        std::string source;
        std::string target;
    };
    struct OpenSource {
        UniqueFd fd;
        struct stat status;
        std::optional<ContentHash> hash;  // once needed
    };

    std::optional<KnownMatch> MatchInLibrary(OpenSource& source);
    std::optional<KnownMatch> MatchPlaced(OpenSource& source);
    // The hash of an open file, from the cache where it has it.
    std::optional<ContentHash> HashOf(int fd, const struct stat& status);
    std::optional<ContentHash> SourceHash(OpenSource& source);
    // The full comparison; a match when both open files hold the same bytes.
    std::optional<KnownMatch> Confirm(OpenSource& source, int candidateFd,
                                      const struct stat& candidate, std::string path,
                                      const ContentHash& hash);
    bool Acceptable(const struct stat& source, const struct stat& candidate) const;

    LibraryIndex index_;
    HashCache& cache_;
    MatchOwners owners_;
    std::unordered_map<int64_t, std::vector<Placed>> placedBySize_;
};

}  // namespace sorvane
