#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/ContentHash.h"
#include "engine/FileKey.h"

namespace sorvane {

class SqliteDatabase;
class SqliteStatement;

// The hashes of files already read, kept from job to job so that a second job reads no library
// file again: an SQLite file shared by every process of the user, keyed by a file's FileKey.
// Only a cache: a file there that cannot be used is set aside and a new one begun, and where
// no file can be kept at all the hashes are kept for this job alone. Several processes may use
// it at once; each adds its rows in short transactions of its own, so none loses another's.
class HashCache {
public:
    // $XDG_CACHE_HOME/sorvane/library-hashes.sqlite (default ~/.cache/sorvane/...).
    static std::string DefaultPath();

    // The cache at path; with an empty path, hashes kept in this process alone.
    explicit HashCache(std::string path = DefaultPath());
    ~HashCache();  // writes what is still held
    HashCache(const HashCache&) = delete;
    HashCache& operator=(const HashCache&) = delete;

    std::optional<ContentHash> Find(const FileKey& key);
    // The hash of the open file whose status is given: from the cache where it has it, read and
    // kept otherwise. Nothing when it cannot be read, or when it was written while it was read.
    std::optional<ContentHash> HashOf(int fd, const struct stat& status);
    // Held and written with others in one transaction; the row of an earlier state of the same
    // file goes, so the cache keeps one row per file.
    void Store(const FileKey& key, const ContentHash& hash);
    void Flush();

    // Where an unusable cache file was set aside when this one began; empty when none was.
    const std::string& SetAsidePath() const { return setAsidePath_; }
    // False when the hashes live in this process alone.
    bool Persistent() const { return db_ != nullptr; }

private:
    using KeyTuple = std::tuple<uint64_t, uint64_t, int64_t, int64_t, int64_t>;
    static KeyTuple TupleOf(const FileKey& key);
    void OpenFile();
    // The file turned out damaged while in use: it is set aside and a new one begun.
    void GiveUpFile();

    std::string path_;
    std::string setAsidePath_;
    std::unique_ptr<SqliteDatabase> db_;
    std::map<KeyTuple, ContentHash> held_;  // stored, not written yet (or never, without a file)
    std::unique_ptr<SqliteStatement> find_;
};

}  // namespace sorvane
