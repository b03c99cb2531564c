#pragma once

#include <Qt>

#include <cstdint>
#include <vector>

#include "engine/PlanTable.h"

namespace sorvane {

// The columns of the preview's list, which it sorts by.
enum class PlanColumn { kSource, kTarget, kState, kDate };

// The rows of a plan in the order of a column: the files of a unit stay together, in their
// own order, sorted by their first file; rows with equal keys keep the plan's order, either
// way round. Paths sort folder by folder, then by name, as bytes; states in the order of
// FileState; dates from the earliest, undated files first. Takes some hundred milliseconds
// for a million rows: run it off the window's thread.
std::vector<uint32_t> SortedRows(const PlanTable& plan, PlanColumn column, Qt::SortOrder order);

}  // namespace sorvane
