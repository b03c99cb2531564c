#include "platform/RegistryFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/FolderOps.h"
#include "platform/PathText.h"
#include "platform/UniqueFd.h"

namespace sorvane {
namespace {

// A settings file is a few kilobytes; anything far larger is not ours to parse.
constexpr off_t kLargestReadableFile = 16 * 1024 * 1024;

std::string ConfigHome() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') return configHome;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        struct passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config";
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string RegistryFile::DefaultPath() { return ConfigHome() + "/sorvane/registry.reg"; }

RegistryFile::RegistryFile(std::string path) : path_(std::move(path)) {}

RegistryDocument RegistryFile::Load() const {
    UniqueFd fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status;
    if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kLargestReadableFile)
        return {};
    std::string text(static_cast<size_t>(status.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = read(fd.Get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return RegistryDocument::Parse(text);
}

bool RegistryFile::Update(const std::function<bool(RegistryDocument&)>& change) {
    std::string folder = FolderOf(path_);
    if (CreateFolderTree(folder) != 0 && !IsFolder(folder)) return false;
    UniqueFd lock(open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock) return false;
    while (flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    RegistryDocument document = Load();
    if (!change(document)) return false;
    return WriteAtomically(document.Serialize());
    // The lock ends when its descriptor closes.
}

bool RegistryFile::WriteAtomically(const std::string& text) const {
    std::string temporary = path_ + ".XXXXXX";
    UniqueFd fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) return false;
    bool written = fchmod(fd.Get(), 0600) == 0 && WriteAll(fd.Get(), text) && fsync(fd.Get()) == 0;
    fd.Reset();
    if (!written || rename(temporary.c_str(), path_.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace sorvane
