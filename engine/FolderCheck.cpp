/*
 * Checks a job's two folders before it runs, using stat, opendir, statvfs and access, and returns
 * errno values that JobFoldersProblem turns into one message. The output check walks up to the
 * nearest path that exists, because the job makes the missing folders.
 */
#include "engine/FolderCheck.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "engine/FileName.h"
#include "engine/Messages.h"

namespace sorvane {

namespace {

// The folder above path: "/" for a folder in the root, "." for a name without a folder.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int InputFolderError(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    DIR* folder = opendir(path.c_str());
    // The listing is actually tried, not just looked at with stat, so a folder without read rights
    // is caught here.
    if (folder == nullptr) return errno;
    closedir(folder);
    return 0;
}

std::optional<std::string> NearestExisting(const std::string& path, struct stat& status) {
    std::string existing = WithoutTrailingSlashes(path);
    while (stat(existing.c_str(), &status) != 0) {
        // Only a missing entry moves the walk upward. Stopping at "/" or "." ends the walk when
        // even the root of the path is missing, and errno still holds the error from the failed
        // stat.
        if (errno != ENOENT || existing == "/" || existing == ".") return std::nullopt;
        existing = ParentOf(existing);
    }
    return existing;
}

int OutputFolderError(const std::string& path) {
    struct stat status;
    const std::optional<std::string> nearest = NearestExisting(path, status);
    // errno still holds the value from NearestExisting's failed stat.
    if (!nearest) return errno;
    const std::string& existing = *nearest;
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    struct statvfs fileSystem;
    // When statvfs itself fails, these two checks are skipped and access alone decides.
    if (statvfs(existing.c_str(), &fileSystem) == 0) {
        if ((fileSystem.f_flag & ST_RDONLY) != 0) return EROFS;
        if (fileSystem.f_bavail == 0) return ENOSPC;
    }
    // Making entries in the folder needs both write and search rights.
    if (access(existing.c_str(), W_OK | X_OK) != 0) return errno;
    return 0;
}

std::string JobFoldersProblem(const std::string& inputFolder, const std::string& outputFolder) {
    if (const int error = InputFolderError(inputFolder))
        return messages::FolderProblem(messages::FolderRole::Input, inputFolder, error);
    if (const int error = OutputFolderError(outputFolder))
        return messages::FolderProblem(messages::FolderRole::Output, outputFolder, error);
    return {};
}

}  // namespace sorvane
