#pragma once

#include <cstdint>

#include "engine/JobModes.h"
#include "platform/FileTransfer.h"

namespace sorvane {

// Where one file of a plan or a run stands. A preview knows the first four and Unreadable and
// LinkInTheWay; a run ends every file in Placed, AlreadyThere or one of the reasons a file is
// left behind.
enum class FileState : uint8_t {
    Planned,        // it will be copied or moved (a preview)
    Placed,         // it was copied or moved
    AlreadyThere,   // its bytes are already in the output: nothing to copy, a move removes it
    Collision,      // another file holds its target name (or one of its unit's)
    Unreadable,     // it could not be read, or it vanished before its turn
    LinkInTheWay,   // a link stands where its target folder or name should be
    FolderRefused,  // its target folder could not be made
    NoSpace,        // the output's file system is full
    TargetRefused,  // the target folder refused the new file (rights, read-only file system)
    SourceChanged,  // it changed while it was copied, or since it was read
    Failed,         // any other failure, among them a move whose source cannot be removed
    Stopped,        // the run was stopped before its turn
};

inline constexpr int kFileStateCount = static_cast<int>(FileState::Stopped) + 1;

// True for the states in which a file stays where it is, short of its target.
bool IsLeftBehind(FileState state);

// The state of a file after its copy or move.
FileState StateAfter(TransferOutcome outcome);

// Fixed ASCII words for scripts: the state ("planned", "copied" or "moved", "already-there",
// "collision", "left") and, for a file left behind, its reason ("unreadable", "link-in-the-way",
// "folder-refused", "no-space", "target-refused", "source-changed", "failed", "stopped").
const char* StateCode(FileState state, TransferMode mode);
const char* ReasonCode(FileState state);  // nullptr for a file that is not left behind

// How a file's date was found, as the user is told.
enum class DatedBy : uint8_t {
    None,      // not dated: the file could not be read
    Capture,   // the capture time the file carries
    Sidecar,   // a sidecar beside it (a Takeout JSON, an XMP file)
    Name,      // the date in its name
    FileTime,  // its last-write time
};

// "capture", "sidecar", "name", "file-time"; "" for None.
const char* DatedByCode(DatedBy datedBy);

}  // namespace sorvane
