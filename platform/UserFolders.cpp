/*
 * Finds per-user folders from the environment and creates folder chains private to the user.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace sorvane {

std::string UserFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // Only an absolute value counts; anything else falls back to a folder under the home folder.
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        struct passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return std::string(home) + "/" + fallback;
}

int MakePrivateFolderTree(const std::string& path) {
    // Starting at 1 skips a leading '/': "/a/b" makes "/a", then "/a/b" once find gives npos.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat status;
    // EEXIST also covers a non-folder at the name, so the final stat checks that a folder is
    // there.
    if (stat(path.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace sorvane
