#pragma once

#include <array>
#include <string>

#include "engine/FileState.h"
#include "engine/JobModes.h"
#include "platform/FileTransfer.h"

namespace sorvane {

// The files of an executing run that were not copied or moved, counted by why (FileState): a
// target name another file holds, a full disk, a source that could not be read (or not planned
// for that), a folder that refused the file, any other failure; and the folders of the input
// that could not be listed, whose files are not even counted.
class LeftBehindTally {
public:
    // Counts one file as it ended (or several that ended alike); a placed file, or one already
    // there, is no loss.
    void Count(FileState state, int files = 1);
    // Counts the outcome of one copy or move.
    void Count(TransferOutcome outcome) { Count(StateAfter(outcome)); }

    // Input folders whose files were left out because they could not be listed.
    void CountUnreadableFolders(int folders) { unreadableFolders_ += folders; }

    // Files left behind; the unreadable folders are not files and do not count.
    int Total() const;
    int CountOf(FileState state) const { return counts_[static_cast<size_t>(state)]; }
    int UnreadableFolders() const { return unreadableFolders_; }
    // True when every file arrived and every folder was read.
    bool Empty() const { return Total() == 0 && unreadableFolders_ == 0; }

    // One Korean line: how many files were not copied (or moved) and the count of each reason
    // that occurred, the unreadable folders among them; empty when Empty().
    std::string Line(TransferMode mode) const;

private:
    std::array<int, kFileStateCount> counts_{};
    int unreadableFolders_ = 0;
};

}  // namespace sorvane
