/*
 * Tests HashCache, which keeps content hashes by FileKey in an SQLite file at a given path. Each
 * test opens a cache on a path in a temporary folder, stores rows, then flushes or destroys the
 * cache and opens a new HashCache on the same path to see which rows lasted. Files the cache
 * cannot use must be set aside, with SetAsidePath naming the copy, and a fresh cache begun. Three
 * child processes writing the same file at once must all keep their rows.
 */
#include "engine/HashCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/SqliteDatabase.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::ChildProcess;
using testing::TempFolder;
using testing::WriteFile;

// Each inode gives its own key; Key(1) is {7, 1, 1001, 11, 12}.
FileKey Key(uint64_t inode) { return {7, inode, 1000 + static_cast<int64_t>(inode), 11, 12}; }
// Hash(4) is {12, 20}, so distinct n give distinct hashes.
ContentHash Hash(uint64_t n) { return {n * 3, n * 5}; }

TEST(HashCacheTest, KeepsHashesFromOneCacheToTheNextByTheWholeKey) {
    TempFolder temp;
    const std::string path = temp / "cache/library-hashes.sqlite";
    {
        // This cache is never flushed; its row reaches the second cache only through its
        // destruction at the end of the block.
        HashCache cache(path);
        ASSERT_TRUE(cache.Persistent());
        cache.Store(Key(1), Hash(1));
    }
    HashCache cache(path);
    EXPECT_EQ(cache.Find(Key(1)), Hash(1));
    FileKey changed = Key(1);
    // One changed field makes a different key, so the earlier row is not found for it.
    changed.changeNs += 1;
    EXPECT_FALSE(cache.Find(changed));
    // A later state of the same file replaces the earlier one's row.
    cache.Store(changed, Hash(2));
    // Flushed before the new caches below open the path, so they read the replacement row.
    cache.Flush();
    EXPECT_FALSE(HashCache(path).Find(Key(1)));
    EXPECT_EQ(HashCache(path).Find(changed), Hash(2));
}

// A cache file that cannot be used is set aside, beside it and whole, and a new one is begun.
TEST(HashCacheTest, SetsAsideAFileItCannotUseAndBeginsAnew) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { WriteFile(p, std::string(5000, 'x')); }},
        {"a cut header", [](const std::string& p) { WriteFile(p, "SQLite format 3"); }},
        {"another program's database",
         [](const std::string& p) {
             // The temporary database is destroyed at once, leaving a valid SQLite file of another
             // kind and schema.
             SqliteDatabase(p, DatabaseKind{0x12345678, 1, "CREATE TABLE notes(text);"});
         }},
        {"a folder in its place",
         [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); }},
        {"damaged pages",
         [](const std::string& p) {
             {
                 HashCache cache(p);
                 for (uint64_t i = 0; i < 2000; ++i) cache.Store(Key(i), Hash(i));
             }
             // Every page after the first, which holds the list of tables.
             const auto size = std::filesystem::file_size(p);
             std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096);
             file << std::string(size - 4096, '\x5a');
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TempFolder temp;
        const std::string path = temp / "library-hashes.sqlite";
        each.make(path);
        {
            HashCache cache(path);
            cache.Find(Key(1500));  // damaged pages show only once read
            cache.Store(Key(1), Hash(9));
            cache.Flush();
            EXPECT_FALSE(cache.SetAsidePath().empty());
            EXPECT_TRUE(testing::Exists(cache.SetAsidePath()));
        }
        HashCache reopened(path);
        EXPECT_TRUE(reopened.Persistent());
        EXPECT_EQ(reopened.Find(Key(1)), Hash(9));
        // The reopened file is usable, so nothing is set aside this time.
        EXPECT_TRUE(reopened.SetAsidePath().empty());
    }
}

// Processes that write the cache at once all keep their rows.
TEST(HashCacheTest, SeveralProcessesAtOnceLoseNoRow) {
    TempFolder temp;
    const std::string path = temp / "library-hashes.sqlite";
    constexpr uint64_t kRowsEach = 3000;
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (uint64_t child = 0; child < 3; ++child)
        children.push_back(std::make_unique<ChildProcess>([&, child] {
            HashCache cache(path);
            if (!cache.Persistent()) return 1;
            for (uint64_t i = 0; i < kRowsEach; ++i)
                cache.Store(Key(child * kRowsEach + i), Hash(child * kRowsEach + i));
            cache.Flush();
            // Exit code 2 tells a set-aside file apart from code 1, a cache that was not
            // persistent.
            return cache.SetAsidePath().empty() ? 0 : 2;
        }));
    for (auto& child : children) {
        ChildProcess::Ending ending = child->Wait();
        EXPECT_FALSE(ending.killed);
        EXPECT_EQ(ending.code, 0);
    }
    HashCache cache(path);
    // ASSERT stops at the first missing row instead of reporting up to 9000 failures.
    for (uint64_t i = 0; i < 3 * kRowsEach; ++i) ASSERT_EQ(cache.Find(Key(i)), Hash(i)) << i;
}

}  // namespace
}  // namespace sorvane
