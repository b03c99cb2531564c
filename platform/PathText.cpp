/*
 * Path helpers that work on the text alone: they split, make absolute and compare paths without
 * following links or checking that anything exists. The only thing they read from the system is
 * the current folder.
 */
#include "platform/PathText.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace sorvane {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::filesystem::path absolute(path);
    if (absolute.is_relative()) {
        if (char* current = getcwd(nullptr, 0)) {
            absolute = std::filesystem::path(current) / absolute;
            std::free(current);
        }
    }
    // lexically_normal can leave a "/" at the end, as in "/a/b/.." giving "/a/". The loop trims
    // that to "/a" but keeps the root "/" itself.
    std::string clean = absolute.lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean;
}

bool IsBelow(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    // With folder "/a", the path "/ab" fails because path[2] is 'b', while "/a/b" passes. A folder
    // that already ends in "/" only needs a longer path that starts with it.
    const bool slashEnds = folder.back() == '/';
    return path.size() > folder.size() + (slashEnds ? 0 : 1) && path.starts_with(folder) &&
           (slashEnds || path[folder.size()] == '/');
}

}  // namespace sorvane
