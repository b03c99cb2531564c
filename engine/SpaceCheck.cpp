/*
 * Estimates the bytes a run would add to its output's file system. Free room comes from statvfs on
 * the nearest folder that exists. Each file from firstFile on is looked at with stat and counted,
 * unless placing it costs no new blocks.
 */
#include "engine/SpaceCheck.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include "engine/FolderCheck.h"
#include "engine/PathList.h"

namespace sorvane {

namespace {

// File systems whose copies within them share the source's blocks (the kernel's copy clones).
constexpr long kBtrfsMagic = 0x9123683E;
constexpr long kXfsMagic = 0x58465342;

bool SharesBlocks(const std::string& folder) {
    struct statfs fileSystem;
    return statfs(folder.c_str(), &fileSystem) == 0 &&
           (fileSystem.f_type == kBtrfsMagic || fileSystem.f_type == kXfsMagic);
}

}  // namespace

std::optional<SpaceNeed> SpaceNeedOf(const PathList& files, size_t firstFile,
                                     const std::string& outputFolder, TransferMode mode) {
    // Its st_dev is what each source's device is compared with.
    struct stat output;
    const std::optional<std::string> existing = NearestExisting(outputFolder, output);
    struct statvfs fileSystem;
    if (!existing || statvfs(existing->c_str(), &fileSystem) != 0) return std::nullopt;
    SpaceNeed need;
    // f_bavail counts the blocks an unprivileged process may use, in units of f_frsize: 1000
    // blocks of 4096 bytes give 4096000 bytes.
    need.bytesFree = static_cast<uint64_t>(fileSystem.f_bavail) * fileSystem.f_frsize;
    // Checked once for the whole run, and only for a copy, since a move is judged by device alone.
    const bool sharesBlocks = mode == TransferMode::Copy && SharesBlocks(*existing);
    for (size_t index = firstFile; index < files.size(); ++index) {
        struct stat source;
        if (stat(files[index].c_str(), &source) != 0) continue;  // it will be left behind
        const bool sameFileSystem = source.st_dev == output.st_dev;
        // On the output's device a move only renames, and a copy where blocks are shared costs
        // nothing, so neither adds to the need.
        if (sameFileSystem && (mode == TransferMode::Move || sharesBlocks)) continue;
        need.bytesNeeded += static_cast<uint64_t>(source.st_size);
    }
    return need;
}

}  // namespace sorvane
