#pragma once

#include <array>
#include <string>

#include "engine/FileState.h"
#include "engine/JobModes.h"
#include "platform/FileTransfer.h"

namespace sorvane {

// The files of an executing run that were not copied or moved, counted by why (FileState): a
// target name another file holds, a full disk, a source that could not be read (or not planned
// for that), a folder that refused the file, any other failure.
class LeftBehindTally {
public:
    // Counts one file as it ended (or several that ended alike); a placed file, or one already
    // there, is no loss.
    void Count(FileState state, int files = 1);
    // Counts the outcome of one copy or move.
    void Count(TransferOutcome outcome) { Count(StateAfter(outcome)); }

    int Total() const;
    int CountOf(FileState state) const { return counts_[static_cast<size_t>(state)]; }

    // One Korean line: how many files were not copied (or moved) and the count of each reason
    // that occurred; empty when every file arrived.
    std::string Line(TransferMode mode) const;

private:
    std::array<int, kFileStateCount> counts_{};
};

}  // namespace sorvane
