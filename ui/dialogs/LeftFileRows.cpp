/*
 * Turns the results of a run into the rows of its left-behind list, drawn from two places: the
 * files Add kept because their state counts as left behind, held as copies, and a tail of the
 * run's own path list, held only as a pointer and a start index. Rows list the kept files first
 * and the unreached ones after them. Text and AsText both map a row past the kept files back into
 * that path list.
 */
#include "ui/dialogs/LeftFileRows.h"

#include "engine/Messages.h"
#include "engine/PathList.h"

namespace sorvane {

void LeftFileRows::Add(const FileReport& file) {
    if (IsLeftBehind(file.state)) left_.push_back({file.source, file.target, file.state});
}

// Only the last call counts. The list itself is not copied, so it must outlive these rows.
void LeftFileRows::AddUnreached(const PathList& files, size_t first) {
    unreached_ = &files;
    firstUnreached_ = first;
}

size_t LeftFileRows::RowCount() const {
    // A start at or past the list's end gives no unreached rows rather than a wrapped-around
    // count; for example, a size of 10 and a start of 4 give 6 rows.
    const size_t unreached = unreached_ != nullptr && unreached_->size() > firstUnreached_
                                 ? unreached_->size() - firstUnreached_
                                 : 0;
    return left_.size() + unreached;
}

std::string_view LeftFileRows::Text(size_t row, size_t column) const {
    // A row past the kept files is unreached: with 5 kept files, row 7 reads entry first+2 of the
    // path list. That entry is copied into cell_ so the returned view stays valid after the call.
    if (row >= left_.size()) {
        switch (column) {
            case kReasonColumn: return messages::StateWords(FileState::Stopped, mode_);
            case kSourceColumn:
                cell_ = (*unreached_)[firstUnreached_ + row - left_.size()];
                return cell_;
            default: return {};
        }
    }
    const Left& file = left_[row];
    switch (column) {
        case kReasonColumn: return messages::StateWords(file.state, mode_);
        case kSourceColumn: return file.source;
        case kTargetColumn: return file.target;
        default: return {};
    }
}

std::string LeftFileRows::AsText(const std::vector<size_t>& rows) const {
    std::string text;
    for (size_t row : rows) {
        if (row < left_.size()) {
            const Left& file = left_[row];
            text += messages::LeftFileLine(file.state, mode_, file.source, file.target);
        } else {
            // Unreached files never got a target, so their line gets an empty one.
            text += messages::LeftFileLine(FileState::Stopped, mode_,
                                           std::string(Text(row, kSourceColumn)), "");
        }
        text += '\n';
    }
    return text;
}

}  // namespace sorvane
