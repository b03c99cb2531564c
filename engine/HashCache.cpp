/*
 * Keeps content hashes of files keyed by device, inode, size and nanosecond write and change
 * times, so a file that has not changed is not read again. New hashes are held in memory and
 * written to the SQLite file 512 at a time in one transaction, and once more on destruction. Find
 * looks in memory before the file. When the database reports damage, GiveUpFile sets the file
 * aside and opens a new one; if none can be had, hashes live only in memory for this job.
 */
#include "engine/HashCache.h"

#include <sys/stat.h>

#include "engine/SqliteDatabase.h"
#include "platform/UserFolders.h"

namespace sorvane {
namespace {

// "SoHC": Sorvane's hash cache.
constexpr DatabaseKind kHashCacheKind{0x536f4843, 1, R"(
CREATE TABLE hashes(
  device INTEGER NOT NULL, inode INTEGER NOT NULL, size INTEGER NOT NULL,
  last_write_ns INTEGER NOT NULL, change_ns INTEGER NOT NULL, hash BLOB NOT NULL,
  PRIMARY KEY(device, inode, size, last_write_ns, change_ns)) WITHOUT ROWID;
)"};

// Rows held before they are written together.
constexpr size_t kRowsPerWrite = 512;

// SQLite keeps signed 64-bit integers; device and inode numbers keep their bits.
int64_t Signed(uint64_t value) { return static_cast<int64_t>(value); }

}  // namespace

std::string HashCache::DefaultPath() {
    return UserFolder("XDG_CACHE_HOME", ".cache") + "/sorvane/library-hashes.sqlite";
}

HashCache::HashCache(std::string path) : path_(std::move(path)) {
    // An empty path opens no file: every hash then stays in held_ for the life of the cache.
    if (!path_.empty()) OpenFile();
}

void HashCache::OpenFile() {
    try {
        OwnDatabase opened = OpenOwnDatabase(path_, kHashCacheKind);
        db_ = std::move(opened.db);
        // An aside path set before by GiveUpFile is kept when this open sets nothing aside.
        if (!opened.setAsidePath.empty()) setAsidePath_ = std::move(opened.setAsidePath);
        find_ = db_->Prepare(
            "SELECT hash FROM hashes WHERE device=?1 AND inode=?2 AND size=?3 AND "
            "last_write_ns=?4 AND change_ns=?5");
    } catch (const SqliteError&) {
        find_.reset();
        db_.reset();  // hashes for this job alone
    }
}

HashCache::~HashCache() { Flush(); }

HashCache::KeyTuple HashCache::TupleOf(const FileKey& key) {
    return {key.device, key.inode, key.size, key.lastWriteNs, key.changeNs};
}

std::optional<ContentHash> HashCache::Find(const FileKey& key) {
    // Held rows are not yet in the file, so the query alone would miss them.
    if (auto held = held_.find(TupleOf(key)); held != held_.end()) return held->second;
    if (!db_) return std::nullopt;
    try {
        find_->Bind(1, Signed(key.device)).Bind(2, Signed(key.inode)).Bind(3, key.size);
        find_->Bind(4, key.lastWriteNs).Bind(5, key.changeNs);
        std::optional<ContentHash> hash;
        if (find_->Step()) hash = ContentHash::FromBytes(find_->Bytes(0));
        find_->Reset();
        return hash;
    } catch (const SqliteError& error) {
        find_->Reset();
        // Only damage gives up the file; any other error counts as a miss.
        if (error.IsDamage()) GiveUpFile();
        return std::nullopt;
    }
}

std::optional<ContentHash> HashCache::HashOf(int fd, const struct stat& status) {
    const FileKey key = FileKey::Of(status);
    if (std::optional<ContentHash> cached = Find(key)) return cached;
    std::optional<ContentHash> hash = HashFileContent(fd);
    struct stat after;
    // A file written while it was read has no hash that holds.
    if (!hash || fstat(fd, &after) != 0 || !(FileKey::Of(after) == key)) return std::nullopt;
    Store(key, *hash);
    return hash;
}

void HashCache::Store(const FileKey& key, const ContentHash& hash) {
    held_[TupleOf(key)] = hash;
    if (db_ && held_.size() >= kRowsPerWrite) Flush();
}

void HashCache::Flush() {
    if (!db_ || held_.empty()) return;
    try {
        SqliteDatabase::Transaction write(*db_);
        auto forget = db_->Prepare("DELETE FROM hashes WHERE device=?1 AND inode=?2");
        auto insert = db_->Prepare("INSERT OR REPLACE INTO hashes VALUES(?1,?2,?3,?4,?5,?6)");
        for (const auto& [key, hash] : held_) {
            const auto& [device, inode, size, lastWrite, change] = key;
            // Deleting every row of the device and inode first keeps one row per file, so a file
            // rewritten since drops its older key.
            forget->Bind(1, Signed(device)).Bind(2, Signed(inode)).Run();
            insert->Bind(1, Signed(device)).Bind(2, Signed(inode)).Bind(3, size);
            insert->Bind(4, lastWrite).Bind(5, change).BindBytes(6, hash.Bytes()).Run();
        }
        write.Commit();
        // Cleared only after the commit; a failed write keeps the rows for the next Flush.
        held_.clear();
    } catch (const SqliteError& error) {
        // Busy beyond the timeout, or a full disk: the hashes stay held for a later try.
        if (error.IsDamage()) GiveUpFile();
    }
}

void HashCache::GiveUpFile() {
    find_.reset();
    db_.reset();
    std::string aside = SetDatabaseAside(path_);
    if (aside.empty()) return;  // without a file, for this job alone
    setAsidePath_ = std::move(aside);
    OpenFile();
}

}  // namespace sorvane
