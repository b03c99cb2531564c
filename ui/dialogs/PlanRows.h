#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlanTable.h"
#include "ui/controls/ListRows.h"
#include "ui/preview/MonthChart.h"
#include "ui/preview/PlanFilter.h"
#include "ui/preview/PlanOrder.h"

namespace sorvane {

// The preview list's rows: the plan itself, seen in an order and through a filter of its own.
// Per row a source path relative to the input folder (a member of a unit moved in under its
// first file), a target path relative to the output folder, the file's state and how and when
// it was dated; the list asks only for the cells it draws, and each is put together when asked
// for. The whole paths are the tooltips, and the file an already-there row matches.
class PlanRows : public ListRows {
public:
    static constexpr size_t kSourceColumn = static_cast<size_t>(PlanColumn::kSource);
    static constexpr size_t kTargetColumn = static_cast<size_t>(PlanColumn::kTarget);
    static constexpr size_t kStateColumn = static_cast<size_t>(PlanColumn::kState);
    static constexpr size_t kDateColumn = static_cast<size_t>(PlanColumn::kDate);

    PlanRows(std::shared_ptr<const PlanTable> plan, std::string inputFolder,
             std::string outputFolder);

    const std::shared_ptr<const PlanTable>& Plan() const { return plan_; }

    // Shows the plan's rows in order (all of them, as SortedRows gives them), or in plan order
    // for an empty one; the filter stays.
    void SetOrder(std::vector<uint32_t> order);
    // Shows only the rows that pass filter and lie in period (every period when none).
    void SetFilter(PlanFilter filter, std::optional<ChartPeriod> period);
    PlanFilter Filter() const { return filter_; }
    const std::optional<ChartPeriod>& Period() const { return period_; }

    // The plan's row shown at a row of the list, and the list's row of a plan's row (nothing
    // where it is filtered out).
    size_t PlanRow(size_t row) const { return shown_[row]; }
    std::optional<size_t> RowOf(size_t planRow) const;

    size_t RowCount() const override { return shown_.size(); }
    // Valid until the next call.
    std::string_view Text(size_t row, size_t column) const override;
    CellLook Look(size_t row, size_t column) const override;
    std::string Tooltip(size_t row, size_t column) const override;
    std::string PicturePath(size_t row) const override;

private:
    void Refilter();

    std::shared_ptr<const PlanTable> plan_;
    std::string inputFolder_, outputFolder_;
    std::vector<uint32_t> order_;  // every plan row, in the order shown; empty: plan order
    std::vector<uint32_t> shown_;  // the rows of order_ that pass the filter
    PlanFilter filter_ = PlanFilter::kAll;
    std::optional<ChartPeriod> period_;
    mutable std::string cell_;  // the cell asked for last
};

// A path below folder, relative to it; the path as it is when it lies elsewhere.
std::string RelativePath(const std::string& path, const std::string& folder);
// "2023-05-06 14:03", the way a preview shows a file's date.
std::string DateText(const LocalDateTime& date);

}  // namespace sorvane
