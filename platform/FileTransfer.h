#pragma once

#include <string>

namespace sorvane {

// How one copy or move ended.
enum class TransferOutcome {
    Placed,            // the file now stands under the target name
    AlreadyThere,      // the target already held the same bytes: a copy was not needed, and a
                       // move removed its source (unless source and target are one file)
    TargetTaken,       // another file holds the target name; nothing was changed
    SourceUnreadable,  // the source could not be opened or read
    TargetRefused,     // the target folder refused the new file (rights, read-only file system)
    NoSpace,           // the target file system is full
    Failed,            // any other failure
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

// Copies a file to a target that must not exist yet. The copy is written under a temporary name
// (or none at all) in the target's folder and linked into place only if the target name is still
// free, so no partial file ever stands under the target name and no existing file is replaced.
// A target that already holds the same bytes counts as done. The copy keeps the source's
// last-write time and permission bits.
TransferResult CopyFileNoReplace(const std::string& source, const std::string& target,
                                 Durability durability = Durability::Deferred);

// Moves a file to a target that must not exist yet: a rename on the same file system; across
// file systems a durable copy as above, after which the source is deleted. When the target
// already holds the same bytes the source is removed, so a rerun finishes an interrupted move.
TransferResult MoveFileNoReplace(const std::string& source, const std::string& target);

// Flushes the file system that holds path to disk.
bool SyncFileSystemOf(const std::string& path);

}  // namespace sorvane
