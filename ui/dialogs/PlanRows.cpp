/*
 * Presents a shared plan table as the preview list's rows. Refilter rebuilds shown_ from the plan
 * rows that pass the filter and period, taken in order_ or else in plan order. Every cell, look
 * and tooltip maps a list row through PlanRow back to the plan row. SetOrder and SetFilter both
 * rebuild shown_, so list row numbers change after either one.
 */
#include "ui/dialogs/PlanRows.h"

#include <algorithm>
#include <cstdio>

#include "engine/Messages.h"
#include "ui/preview/PlanLooks.h"

namespace sorvane {

std::string RelativePath(const std::string& path, const std::string& folder) {
    // A path counts as below the folder only when the folder is its prefix, followed by '/' and at
    // least one more character. So "/in/a.jpg" under "/in" gives "a.jpg", while "/input/a.jpg" and
    // "/in/" come back whole.
    if (folder.empty() || path.size() <= folder.size() + 1 ||
        path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/') {
        return path;
    }
    return path.substr(folder.size() + 1);
}

std::string DateText(const LocalDateTime& date) {
    // The usual text, such as "2023-05-06 14:03", is 16 characters. snprintf cuts off wider values
    // rather than writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day,
                  date.hour, date.minute);
    return text;
}

PlanRows::PlanRows(std::shared_ptr<const PlanTable> plan, std::string inputFolder,
                   std::string outputFolder)
    : plan_(std::move(plan)),
      inputFolder_(std::move(inputFolder)),
      outputFolder_(std::move(outputFolder)) {
    Refilter();
}

void PlanRows::SetOrder(std::vector<uint32_t> order) {
    order_ = std::move(order);
    Refilter();
}

void PlanRows::SetFilter(PlanFilter filter, std::optional<ChartPeriod> period) {
    filter_ = filter;
    period_ = period;
    Refilter();
}

void PlanRows::Refilter() {
    shown_.clear();
    const auto keep = [this](uint32_t row) {
        if (Passes(*plan_, row, filter_, period_)) shown_.push_back(row);
    };
    if (order_.empty()) {
        for (uint32_t row = 0; row < plan_->size(); ++row) keep(row);
    } else {
        std::for_each(order_.begin(), order_.end(), keep);
    }
    // This asks to release capacity left over from an earlier, wider filter.
    shown_.shrink_to_fit();
}

std::optional<size_t> PlanRows::RowOf(size_t planRow) const {
    // This is a linear search, so its cost grows with the number of shown rows.
    const auto found = std::find(shown_.begin(), shown_.end(), planRow);
    if (found == shown_.end()) return std::nullopt;
    return static_cast<size_t>(found - shown_.begin());
}

std::string_view PlanRows::Text(size_t row, size_t column) const {
    const size_t planRow = PlanRow(row);
    switch (column) {
        case kSourceColumn: cell_ = RelativePath(plan_->SourcePath(planRow), inputFolder_); break;
        case kTargetColumn: cell_ = RelativePath(plan_->TargetPath(planRow), outputFolder_); break;
        case kStateColumn:
            // The preview does not know whether a copy or a move follows: its states read the
            // same for both.
            cell_ = messages::StateWords(plan_->State(planRow), TransferMode::Copy);
            break;
        case kDateColumn: {
            const std::optional<LocalDateTime> date = plan_->DateOf(planRow);
            // An undated row leaves the cell empty. Otherwise the date is followed by words saying
            // how it was dated.
            cell_ = date ? DateText(*date) + " " + messages::DatedByWords(plan_->DatedByOf(planRow))
                         : std::string();
            break;
        }
        default: cell_.clear();
    }
    return cell_;
}

CellLook PlanRows::Look(size_t row, size_t column) const {
    const size_t planRow = PlanRow(row);
    switch (column) {
        case kSourceColumn:
            // Unit members get 1 and all other rows 0 here, which sets members apart under their
            // unit's first file.
            return {plan_->PlaceOf(planRow) == UnitPlace::Member ? 1 : 0, CellMark::kNone, {}};
        case kStateColumn: return StateLook(plan_->State(planRow));
        case kDateColumn:
            // An undated row gets the default look. A dated row gets a square coloured by what
            // dated it.
            if (plan_->DatedByOf(planRow) == DatedBy::None) return {};
            return {0, CellMark::kSquare, DatedByColour(plan_->DatedByOf(planRow))};
        default: return {};
    }
}

std::string PlanRows::Tooltip(size_t row, size_t column) const {
    const size_t planRow = PlanRow(row);
    switch (column) {
        // Tooltips give the whole paths that Text shortens.
        case kSourceColumn: return plan_->SourcePath(planRow);
        case kTargetColumn: return plan_->TargetPath(planRow);
        case kStateColumn: {
            const std::string match = plan_->MatchOf(planRow);
            // When the plan records no matching file, the tooltip is empty.
            return match.empty() ? std::string() : "같은 내용의 파일: " + match;
        }
        default: return {};
    }
}

std::string PlanRows::PicturePath(size_t row) const { return plan_->SourcePath(PlanRow(row)); }

}  // namespace sorvane
