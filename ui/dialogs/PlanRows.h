#pragma once

#include <vector>

#include "engine/PlanEntry.h"
#include "ui/controls/ListRows.h"

namespace sorvane {

// The preview list's rows: the plan itself, a source and a target path per row, shown without
// a copy of its texts.
class PlanRows : public ListRows {
public:
    static constexpr size_t kSourceColumn = 0;
    static constexpr size_t kTargetColumn = 1;

    explicit PlanRows(std::vector<PlanEntry> plan) : plan_(std::move(plan)) {}

    size_t RowCount() const override { return plan_.size(); }
    std::string_view Text(size_t row, size_t column) const override;

private:
    std::vector<PlanEntry> plan_;
};

}  // namespace sorvane
