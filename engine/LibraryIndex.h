#pragma once

#include <sys/types.h>

#include <atomic>
#include <span>
#include <string>
#include <vector>

#include "engine/FileKey.h"
#include "platform/UniqueFd.h"

namespace sorvane {

// One regular file of the output tree, as the walk saw it.
struct LibraryFile {
    uint32_t folder = 0;  // the index of its folder in the walk
    std::string name;
    FileKey key;
    uid_t owner = 0;
};

// The regular files below an output folder, by size: what an arranging job compares its
// sources with to tell a file that is already in the library. One walk of the tree, names and
// sizes only; hidden folders, the hidden pending files of copies in progress and the input
// folder (where it lies inside the output) are left out, and no link is followed: the output
// folder is held open and every folder below it opened from its parent, never through a link.
class LibraryIndex {
public:
    LibraryIndex() = default;

    // Walks outputFolder; an input folder inside it is left out. An output folder that does not
    // exist yet gives an empty index. The walk ends early, keeping what it found, once stop is
    // set.
    static LibraryIndex Walk(const std::string& outputFolder, const std::string& inputFolder,
                             const std::atomic<bool>* stop = nullptr);

    // The files of a size, in no particular order: a part of Files().
    std::span<const LibraryFile> WithSize(int64_t size) const;
    // Every file, by size: a file's place here names it.
    std::span<const LibraryFile> Files() const { return files_; }
    size_t FileCount() const { return files_.size(); }
    // The path of a file relative to the output folder.
    std::string RelativePath(const LibraryFile& file) const;
    std::string PathOf(const LibraryFile& file) const;
    // Opens a file for reading again, from the output folder held open and without following
    // any link; -1 (errno set) when it cannot, or when another file now stands there.
    UniqueFd Open(const LibraryFile& file) const;
    // Opens the file at a path below the output folder the same way; -1 for any other path.
    UniqueFd OpenBelow(const std::string& path, struct stat& status) const;
    const std::string& OutputFolder() const { return outputFolder_; }

private:
    class Walker;
    UniqueFd OpenRelative(const std::string& relative, struct stat& status) const;

    std::string outputFolder_;
    mutable UniqueFd outputFd_;
    std::vector<std::string> folders_;  // relative paths, "" for the output folder itself
    std::vector<LibraryFile> files_;    // sorted by size
};

}  // namespace sorvane
