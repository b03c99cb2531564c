#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/OpenedFile.h"

namespace sorvane {

// How the scan found an input file.
enum class SourceLink {
    None,      // as a file of its own: a link found in its place later is never followed
    Followed,  // as a symbolic link to a file, which counts as that file
};

// One input file as the scan listed it: its path, and whether the scan found a link there. The
// input tree is the user's and is read as it was scanned; what the scan knew decides whether a
// link at the file's own name is followed, so that a file that turns into a link between the scan
// and its turn is not read through that link (the folders above it are taken as they are).
class SourceFile {
public:
    explicit SourceFile(std::string path, SourceLink link = SourceLink::None)
        : path_(std::move(path)), atName_(path_), link_(link) {}
    // A file reached by its name in a folder held open (folderFd, which must outlive the
    // object), never through a link: undo takes files back out of the output folder so, where
    // no folder on the way may be followed. path is what is shown.
    static SourceFile InFolder(int folderFd, std::string name, std::string path);

    const std::string& Path() const { return path_; }
    SourceLink Link() const { return link_; }
    // The folder and name the *at calls reach the file by: the working folder and the path
    // itself, or the held folder and the name in it.
    int AtFolder() const { return atFolder_; }
    const std::string& AtName() const { return atName_; }
    // Whether the folder the file stands in lets its entry go (0), or the error that says why
    // not.
    int FolderRefusesRemoval() const;

    // Opens the file for reading: a regular file only, and through a link only where the scan
    // found one. Without waiting, so that a pipe put in its place cannot hang the run.
    OpenedFile Open() const;
    // The status of the regular file the scan found (through its link where it found one), without
    // opening it; nothing for anything else.
    std::optional<struct stat> Status() const;

private:
    std::string path_;
    std::string atName_;
    int atFolder_ = AT_FDCWD;
    SourceLink link_;
};

}  // namespace sorvane
