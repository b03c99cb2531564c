/*
 * Orders a plan's rows for the preview's list by one column. Only the heads of units are sorted:
 * row 0 and every row not marked Member. The comparator is chosen per column. Each head's
 * following run of Member rows is then appended in plan order, so a unit is never split.
 */
#include "ui/preview/PlanOrder.h"

#include <algorithm>
#include <functional>

namespace sorvane {
namespace {

// Paths compare by their folders first, then by their names.
bool PathLess(const PathParts& a, const PathParts& b) {
    // Two folders that share the same bytes are equal, and comparing them is skipped.
    if (a.folder.data() != b.folder.data() && a.folder != b.folder) return a.folder < b.folder;
    return a.name < b.name;
}

std::function<bool(uint32_t, uint32_t)> RowLess(const PlanTable& plan, PlanColumn column) {
    switch (column) {
        case PlanColumn::kSource:
            return [&plan](uint32_t a, uint32_t b) {
                return PathLess(plan.SourceParts(a), plan.SourceParts(b));
            };
        case PlanColumn::kTarget:
            return [&plan](uint32_t a, uint32_t b) {
                return PathLess(plan.TargetParts(a), plan.TargetParts(b));
            };
        case PlanColumn::kState:
            return [&plan](uint32_t a, uint32_t b) { return plan.State(a) < plan.State(b); };
        case PlanColumn::kDate:
            return [&plan](uint32_t a, uint32_t b) { return plan.DateKey(a) < plan.DateKey(b); };
    }
    // For a column not listed, every row compares equal, and the stable sort leaves the plan's
    // order.
    return [](uint32_t, uint32_t) { return false; };
}

}  // namespace

std::vector<uint32_t> SortedRows(const PlanTable& plan, PlanColumn column, Qt::SortOrder order) {
    const auto rowCount = static_cast<uint32_t>(plan.size());
    std::vector<uint32_t> heads;
    for (uint32_t row = 0; row < rowCount; ++row) {
        // Row 0 is always a head, even when it is marked Member, so that no row is lost.
        if (row == 0 || plan.PlaceOf(row) != UnitPlace::Member) heads.push_back(row);
    }
    const std::function<bool(uint32_t, uint32_t)> less = RowLess(plan, column);
    if (order == Qt::AscendingOrder) {
        std::stable_sort(heads.begin(), heads.end(), less);
    } else {
        // Swapping the arguments, instead of reversing an ascending result, keeps rows with equal
        // keys in plan order for descending sorts too.
        std::stable_sort(heads.begin(), heads.end(),
                         [&less](uint32_t a, uint32_t b) { return less(b, a); });
    }
    std::vector<uint32_t> rows;
    rows.reserve(rowCount);
    for (uint32_t head : heads) {
        rows.push_back(head);
        // A unit's members are the Member rows straight after its head, and the run ends at the
        // next row that is not one.
        for (uint32_t row = head + 1; row < rowCount && plan.PlaceOf(row) == UnitPlace::Member; ++row)
            rows.push_back(row);
    }
    return rows;
}

}  // namespace sorvane
