#pragma once

#include <string>

#include "engine/PlanTable.h"
#include "ui/controls/ListRows.h"

namespace sorvane {

// The preview list's rows: the plan itself, a source and a target path per row; the list asks
// only for the cells it draws, and each is put together when asked for.
class PlanRows : public ListRows {
public:
    static constexpr size_t kSourceColumn = 0;
    static constexpr size_t kTargetColumn = 1;

    explicit PlanRows(PlanTable plan) : plan_(std::move(plan)) {}

    size_t RowCount() const override { return plan_.size(); }
    // Valid until the next call.
    std::string_view Text(size_t row, size_t column) const override;

private:
    PlanTable plan_;
    mutable std::string cell_;  // the cell asked for last
};

}  // namespace sorvane
