#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/OpenedFile.h"
#include "platform/SourceFile.h"
#include "platform/UniqueFd.h"

namespace sorvane {

// What a name in a target folder holds, for a source that is to go there.
enum class TargetHolds {
    Nothing,       // the name is free
    Link,          // a symbolic link, dangling or not: it is neither followed nor replaced
    OneFile,       // the source itself, under another name of the same file
    SameContent,   // another regular file with the source's bytes
    OtherContent,  // anything else: another file, a folder, what cannot be read, or a source
                   // that cannot be read to tell
};

// One folder that files are placed into, held open by a descriptor from the moment it was opened
// (OutputFolder opens it, never through a link): every look, comparison, placing and removal in
// it is made relative to that descriptor, so a folder that is renamed, or swapped for a link,
// after it was opened cannot send a file anywhere else. Its path is kept for what is shown and
// for sources on other file systems' checks; it is never used to reach the folder again.
// Copies and moves into it are FileTransfer's (CopyFileNoReplace, MoveFileNoReplace).
class TargetFolder {
public:
    TargetFolder(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

    int Fd() const { return fd_.Get(); }
    // The path the folder had when it was opened.
    const std::string& Path() const { return path_; }
    // The path a name in the folder has, for display: Path() + "/" + name.
    std::string PathOf(std::string_view name) const;

    // Opens the regular file under name for reading, never through a link, without waiting.
    OpenedFile OpenFile(const std::string& name) const;
    // What name holds for source. Nothing is written.
    TargetHolds Holds(const SourceFile& source, const std::string& name) const;

    // Removes what copies and moves that died (a crash, a kill) left in the folder: their hidden
    // pending files and the empty files with which they had claimed a target name
    // (RemoveStalePendingFiles). A run calls it once for each target folder, before it first
    // writes there, so that the leftovers neither fill the disk nor turn the rerun's targets into
    // collisions.
    void RemoveStaleTransferFiles(std::chrono::system_clock::time_point runStart) const;

    // Flushes the folder's entries to disk; false with errno when that fails.
    bool Sync() const;

private:
    UniqueFd fd_;
    std::string path_;
};

}  // namespace sorvane
