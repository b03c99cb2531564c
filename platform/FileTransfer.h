#pragma once

#include <string>

#include "platform/LocalTime.h"

namespace sorvane {

// How one copy or move ended.
enum class TransferOutcome {
    Placed,            // the file now stands under the target name
    AlreadyThere,      // the target already held the same bytes: a copy was not needed, and a
                       // move removed its source (unless source and target are one file)
    TargetTaken,       // another file holds the target name; nothing was changed
    SourceUnreadable,  // the source could not be opened or read, or it changed while it was
                       // copied (EBUSY); nothing was changed
    TargetRefused,     // the target folder refused the new file (rights, read-only file system)
    NoSpace,           // the target file system is full
    Failed,            // any other failure, among them a move whose source cannot be removed
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    int error = 0;  // the system's error number of a failure, 0 otherwise

    // True when the file is where it was planned to go.
    bool Done() const {
        return outcome == TransferOutcome::Placed || outcome == TransferOutcome::AlreadyThere;
    }
};

// Whether a copy is flushed to disk (file and folder entry) before the call returns.
enum class Durability { Deferred, Immediate };

// Copies a file to a target that must not exist yet. The copy is written into a pending file in
// the target's folder, nameless where the file system allows, and given the target name only if
// that name is still free, so no partial file ever stands under the target name and no existing
// file is replaced; on file systems without nameless files, no-replace renames and hard links
// (exFAT and FAT through FUSE, some network shares) the flushed pending file is renamed onto an
// empty file that claimed the name. A target that already holds the same bytes counts as done.
// The copy keeps the source's last-write time and permission bits, without set-user-ID,
// set-group-ID and sticky bits, and belongs to whoever copies.
TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability = Durability::Deferred);

// Moves a file to a target that must not exist yet: a no-replace rename on one file system;
// across file systems a durable copy as above that keeps the owner and group where the caller
// may give them (root), after which the source is deleted. When the target already holds the
// same bytes the source is removed, so a rerun finishes an interrupted move. A source that
// cannot be removed fails without leaving a copy behind.
TransferResult MoveFileNoReplace(const std::string& source, const std::string& target);

// Removes what copies and moves that died (a crash, a kill) left in folder: their hidden pending
// files, named ".sorvane-copying-…" and ".sorvane-moving-…", that last changed before runStart
// and are not in use by another run, and the empty files with which they had claimed a target
// name. A run calls it once for each target folder, before it first writes there, so that the
// leftovers neither fill the disk nor turn the rerun's targets into collisions.
void RemoveStaleTransferFiles(const std::string& folder, PointInTime runStart);

// Flushes the file system that holds path to disk.
bool SyncFileSystemOf(const std::string& path);

}  // namespace sorvane
