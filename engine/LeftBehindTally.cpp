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
    if (Empty()) return {};
    // The reasons in the order the user reads them: the names first, then the disk, then the
    // rest.
    static constexpr FileState kOrder[] = {
        FileState::Collision,     FileState::NoSpace,       FileState::Unreadable,
        FileState::TargetRefused, FileState::FolderRefused, FileState::LinkInTheWay,
        FileState::SourceChanged, FileState::Failed,        FileState::Stopped,
    };
    std::string why;
    auto add = [&why](const char* format, int count) {
        if (count == 0) return;
        if (!why.empty()) why += ", ";
        why += Formatted(format, count);
    };
    for (FileState state : kOrder) {
        // The folders that could not be read stand before the files.
        if (state == FileState::Unreadable)
            add(messages::kUnreadableFoldersFormat, unreadableFolders_);
        add(messages::LeftBehindReasonFormat(state), CountOf(state));
    }
    // Without a file left behind that is counted, the folders' files are all there is to tell.
    if (Total() == 0) return Formatted(messages::SomeFilesLeftBehindFormat(mode), why.c_str());
    return Formatted(messages::LeftBehindLineFormat(mode), Total(), why.c_str());
}

}  // namespace sorvane
