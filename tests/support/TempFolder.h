#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a name inside the folder ("a/b.jpg" gives <folder>/a/b.jpg).
    std::string operator/(std::string_view relative) const;

private:
    std::string path_;
};

// Writes bytes to a file, creating its missing parent folders.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
// Every file below a folder: its path relative to the folder, and its content. Empty when the
// folder does not exist.
using FileTree = std::map<std::string, std::string>;
FileTree ReadTree(const std::string& folder);
// The bytes this process has read so far, by any call (the kernel's count, rchar).
uint64_t BytesReadSoFar();
// Sets the last-write time of a file (seconds since 1970, UTC).
void SetLastWriteTime(const std::string& path, int64_t seconds);
// Seconds since 1970 of a local date and time.
int64_t LocalTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);

// Points XDG_CONFIG_HOME at a temporary folder for the object's life, so every settings store
// made meanwhile starts empty, and XDG_STATE_HOME and XDG_CACHE_HOME at its folders "state" and
// "cache", so that no run history or hash cache of the user's is read or written.
class ScopedConfigHome {
public:
    ScopedConfigHome();
    ~ScopedConfigHome();
    const std::string& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    std::vector<std::optional<std::string>> previous_;
};

// Root of the repository checkout, and the shared photo corpus beside it (absent from a clone
// of its own: a test that needs it skips).
std::string SourceDir();
std::string CorpusDir();
// A few real camera photos kept in the repository (tests/data/photos, with their licence note),
// for the tests that must run on every clone.
std::string TestPhotosDir();
// The committed pictures of each kind the thumbnails are made from (tests/data/thumbnails).
std::string ThumbnailFixture(const std::string& name);

}  // namespace sorvane::testing
