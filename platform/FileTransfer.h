#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/SourceFile.h"
#include "platform/SourceReadAhead.h"
#include "platform/TargetFolder.h"

namespace sorvane {

// How one copy or move ended.
enum class TransferOutcome {
    Placed,            // the file now stands under the target name
    AlreadyThere,      // the target already held the same bytes: a copy was not needed, and a
                       // move removed its source (unless source and target are one file)
    TargetTaken,       // another file holds the target name; nothing was changed
    LinkInTheWay,      // a symbolic link holds the target name, or stands where the scan found
                       // the source as a file of its own; it was neither followed nor replaced,
                       // and nothing was changed
    SourceUnreadable,  // the source could not be opened or read; nothing was changed
    SourceChanged,     // the source changed while it was copied, or since it was read ahead
                       // (EBUSY): its bytes may be torn, and a move would lose what came later;
                       // nothing was changed
    TargetRefused,     // the target folder refused the new file (rights, read-only file system)
    NoSpace,           // the target file system is full
    Failed,            // any other failure, among them a move whose source cannot be removed
};

struct TransferResult {
    TransferResult(TransferOutcome outcome = TransferOutcome::Failed, int error = 0)
        : outcome(outcome), error(error) {}

    TransferOutcome outcome;
    int error;  // the system's error number of a failure, 0 otherwise
    // The file a copy placed, as its descriptor showed it once it had its name; nothing for
    // other outcomes and for moves.
    std::optional<struct stat> placed;

    // True when the file is where it was planned to go.
    bool Done() const {
        return outcome == TransferOutcome::Placed || outcome == TransferOutcome::AlreadyThere;
    }
};

// Whether a copy is flushed to disk (file and folder entry) before the call returns.
enum class Durability { Deferred, Immediate };

// Copies a source to the name in a target folder held open (OutputFolder), where the name must
// not be taken yet. The copy is written into a pending file in that folder, nameless where the
// file system allows, and given the name only if it is still free, so no partial file ever
// stands under the name and no existing file or link is replaced; on file systems without
// nameless files, no-replace renames and hard links (exFAT and FAT through FUSE, some network
// shares) the flushed pending file is renamed onto an empty file that claimed the name. A name
// that already holds a regular file with the same bytes counts as done; a link there is never
// followed, not even to compare. The copy keeps the source's last-write time and permission bits,
// without set-user-ID, set-group-ID and sticky bits, and belongs to whoever copies.
TransferResult CopyFileNoReplace(const SourceFile& source, const TargetFolder& folder,
                                 const std::string& name,
                                 Durability durability = Durability::Deferred);

// Moves a source to the name in a target folder held open, where the name must not be taken
// yet: a no-replace rename on one file system; across file systems a durable copy as above that
// keeps the owner and group where the caller may give them (root), after which the source is
// deleted. When the name already holds a regular file with the same bytes the source is removed,
// so a rerun finishes an interrupted move. A source that cannot be removed fails without leaving
// a copy behind; a link the scan found moves as its file (the link goes, its file stays).
TransferResult MoveFileNoReplace(const SourceFile& source, const TargetFolder& folder,
                                 const std::string& name);

// As above, for a source read ahead of its turn (SourceReadAhead, Usable): the bytes come from
// what was read and from the descriptor they were read through, and the copy gets the name only
// while that descriptor shows the file unchanged since it was opened (SourceChanged otherwise,
// and a move leaves its source). A move that is a rename moves the file's entry as ever; the
// bytes read serve a move only where it copies.
TransferResult CopyFileNoReplace(const SourceReadAhead& source, const TargetFolder& folder,
                                 const std::string& name,
                                 Durability durability = Durability::Deferred);
TransferResult MoveFileNoReplace(const SourceReadAhead& source, const TargetFolder& folder,
                                 const std::string& name);

// Removes a source's name once its file is safely elsewhere, only while the name still leads to
// the file that was read (status): a link the scan found goes as a link and its file stays; a
// name given to another file meanwhile stays with that file (ESTALE). 0 or the error number.
int RemoveSource(const SourceFile& source, const struct stat& status);

}  // namespace sorvane
