/*
 * Counts the files a run left behind in one slot per FileState, indexed by the state's value, and
 * renders the counts as one summary line. Count drops any state IsLeftBehind rejects, so Total
 * sums only losses. Line fills the mode's line format with that total and a comma-joined list of
 * the nonzero reasons, in a fixed reading order.
 */
#include "engine/LeftBehindTally.h"

#include "engine/Formatted.h"
#include "engine/Messages.h"

namespace sorvane {

void LeftBehindTally::Count(FileState state, int files) {
    if (IsLeftBehind(state)) counts_[static_cast<size_t>(state)] += files;
}

int LeftBehindTally::Total() const {
    int total = 0;
    for (int count : counts_) total += count;
    return total;
}

std::string LeftBehindTally::Line(TransferMode mode) const {
    // With nothing counted the line is empty, so a caller can skip printing it by testing for
    // emptiness.
    if (Total() == 0) return {};
    // The reasons in the order the user reads them: the names first, then the disk, then the
    // rest.
    static constexpr FileState kOrder[] = {
        FileState::Collision,     FileState::NoSpace,       FileState::Unreadable,
        FileState::TargetRefused, FileState::FolderRefused, FileState::LinkInTheWay,
        FileState::SourceChanged, FileState::Failed,        FileState::Stopped,
    };
    std::string why;
    for (FileState state : kOrder) {
        if (CountOf(state) == 0) continue;
        if (!why.empty()) why += ", ";
        why += Formatted(messages::LeftBehindReasonFormat(state), CountOf(state));
    }
    return Formatted(messages::LeftBehindLineFormat(mode), Total(), why.c_str());
}

}  // namespace sorvane
