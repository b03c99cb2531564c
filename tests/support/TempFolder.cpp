/*
 * Test helpers for files and the environment: TempFolder makes a unique folder with mkdtemp and
 * removes it with its content, free functions read and write files, times and the read count, and
 * ScopedConfigHome points the XDG variables into a TempFolder of its own and restores them
 * afterwards.
 */
#include "tests/support/TempFolder.h"

#include "platform/LocalTime.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace sorvane::testing {

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "sorvane-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern then holds the path of the folder it made,
    // with mode 0700.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Folders a test made read-only must become writable again before they can be removed.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are skipped so that no folder outside the tree is changed through one; owner_all
        // is added, keeping the other bits.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // Errors are ignored so the destructor never throws.
    fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives an empty string, not an error.
    content << in.rdbuf();
    return content.str();
}

FileTree ReadTree(const std::string& folder) {
    FileTree tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            tree[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path());
    return tree;
}

bool Exists(const std::string& path) {
    struct stat status;
    // lstat does not follow a link, so a dangling symlink still counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0) return std::stoull(line.substr(6));
    return 0;
}

void SetLastWriteTime(const std::string& path, int64_t seconds) {
    // Access and modification time both get the seconds, with zero nanoseconds, on a link itself.
    struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                {static_cast<time_t>(seconds), 0}};
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::optional<PointInTime> time = FromLocalDateTime(year, month, day, hour, minute, second);
    if (!time) throw std::runtime_error("not a local time the platform can represent");
    return *time;
}

namespace {

// The variables a job's files are placed by: settings, run history, cache of hashes.
constexpr std::pair<const char*, const char*> kUserFolders[] = {
    {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", "/state"}, {"XDG_CACHE_HOME", "/cache"}};

}  // namespace

ScopedConfigHome::ScopedConfigHome() {
    for (const auto& [variable, below] : kUserFolders) {
        const char* previous = std::getenv(variable);
        // nullopt marks a variable that was unset, so the destructor unsets it again rather than
        // setting it empty.
        previous_.push_back(previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(variable, (folder_.Path() + below).c_str(), 1);
    }
}

ScopedConfigHome::~ScopedConfigHome() {
    for (size_t i = 0; i < previous_.size(); ++i) {
        const char* variable = kUserFolders[i].first;
        if (previous_[i])
            setenv(variable, previous_[i]->c_str(), 1);
        else
            unsetenv(variable);
    }
}

std::string SourceDir() {
    if (const char* dir = std::getenv("SORVANE_SOURCE_DIR")) return dir;
    return fs::current_path().string();
}

std::string CorpusDir() { return SourceDir() + "/../shared/corpus"; }

std::string TestPhotosDir() { return SourceDir() + "/tests/data/photos"; }

std::string ThumbnailFixture(const std::string& name) {
    return SourceDir() + "/tests/data/thumbnails/" + name;
}

}  // namespace sorvane::testing
