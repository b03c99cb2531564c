#pragma once

#include <string>

#include "engine/JobModes.h"
#include "platform/PathTransfers.h"

namespace sorvane {

// The files of an executing run that were not copied or moved, counted by why: a target name
// another file holds, a full disk, a source that could not be read (or not planned for that),
// a folder that refused the file, any other failure.
class LeftBehindTally {
public:
    // Counts the outcome of one copy or move; a placed file, or one already there, is no loss.
    void Count(TransferOutcome outcome);

    int Total() const;

    // One Korean line: how many files were not copied (or moved) and the count of each reason
    // that occurred; empty when every file arrived.
    std::string Line(TransferMode mode) const;

private:
    int collisions_ = 0;
    int diskFull_ = 0;
    int unreadableSources_ = 0;
    int refusedFolders_ = 0;
    int otherFailures_ = 0;
};

}  // namespace sorvane
