#pragma once

#include <string>
#include <vector>

#include "engine/TextMap.h"
#include "platform/OutputFolder.h"
#include "platform/SourceFile.h"

namespace sorvane {

// What a planned target name holds on disk, for the file that would be copied or moved there.
enum class TargetOnDisk {
    Free,          // nothing holds the name (or its folder is not there yet)
    SameContent,   // a regular file with the source's bytes: the file is already there
    OtherContent,  // another file, a folder, or what cannot be read
    LinkInTheWay,  // a symbolic link, dangling or not: never followed, not even to compare
};

// A job's way to its target folders and what their names hold, through the output folder held
// open (OutputFolder): never through a link. The folder of the unit in hand is entered once and
// held, with the last few dozen entered before it, so that units going into some folders by
// turns (a tree whose files alternate between dates) open each once; a run makes it, a preview only
// looks, and remembers the folders it found missing or behind a link, so that a preview of a fresh
// output costs one look per folder.
class TargetsOnDisk {
public:
    explicit TargetsOnDisk(std::string outputFolder) : output_(std::move(outputFolder)) {}

    // Enters the folder at folderPath for the unit in hand, made with its missing parents when
    // creation says so. True when it is open.
    bool EnterFolder(const std::string& folderPath, FolderCreation creation);
    // The folder entered last: open, or why not.
    const FolderOpening& Folder() const { return folder_; }
    // Whether the folder at folderPath is held open from an earlier unit: there is nothing to
    // make for it.
    bool HoldsOpen(const std::string& folderPath) const;

    // What name holds in the folder entered last, for source; Free where that folder is not
    // there (a preview's fresh output) or stands behind a link.
    TargetOnDisk Look(const SourceFile& source, const std::string& name) const;
    // Whether anything, a link included, holds name in the folder entered last.
    bool Holds(const std::string& name) const;

    // The output folder, for reaching a file below it later (FileToRead).
    OutputFolder& Output() { return output_; }

    // Flushes the output's file system to disk; false when it was never opened.
    bool SyncFileSystem() { return output_.SyncFileSystem(); }

private:
    // Folders held open besides the one entered last: enough for the files of a day's folders
    // taken in turns (photos named by several cameras, a tree sorted by name), few enough to
    // stay far below the limit of open descriptors.
    static constexpr size_t kEarlierFoldersHeld = 32;

    // Keeps an open folder among the earlier ones, the oldest going when there are too many.
    void KeepOpen(FolderOpening opening);

    OutputFolder output_;
    FolderOpening folder_;
    std::vector<FolderOpening> earlier_;  // open, the most recent last
    // A preview's folders that were missing or behind a link: why, and where.
    TextMap<FolderOpening> absent_;
};

}  // namespace sorvane
