#pragma once

#include <string>
#include <vector>

#include "engine/FileReport.h"
#include "engine/JobModes.h"
#include "ui/controls/ListRows.h"

namespace sorvane {

class PathList;

// The files a run left behind, as their list shows them: why each stayed, where it is and where
// it was to go. The files the run never took up (stopped) are not copied in: they are read from
// the run's own list when a row is asked for, so a run stopped early in a million files costs
// nothing more.
class LeftFileRows : public ListRows {
public:
    static constexpr size_t kReasonColumn = 0;
    static constexpr size_t kSourceColumn = 1;
    static constexpr size_t kTargetColumn = 2;

    explicit LeftFileRows(TransferMode mode) : mode_(mode) {}

    // Keeps a file of the run that was left behind; any other is passed over.
    void Add(const FileReport& file);
    // The files from `first` on in `files`, which outlives these rows, were never taken up.
    void AddUnreached(const PathList& files, size_t first);

    size_t RowCount() const override;
    // Valid until the next call.
    std::string_view Text(size_t row, size_t column) const override;

    // Rows as lines of tab-separated cells, for the clipboard.
    std::string AsText(const std::vector<size_t>& rows) const;

private:
    struct Left {
        std::string source;
        std::string target;
        FileState state;
    };

    TransferMode mode_;
    std::vector<Left> left_;
    const PathList* unreached_ = nullptr;
    size_t firstUnreached_ = 0;
    mutable std::string cell_;  // the cell asked for last
};

}  // namespace sorvane
