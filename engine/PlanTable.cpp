#include "engine/PlanTable.h"

namespace sorvane {

PlanTable::PlanTable(std::shared_ptr<const PathList> sources) : sources_(std::move(sources)) {}

void PlanTable::Add(size_t sourceIndex, std::string_view targetPath) {
    sourceIndexes_.push_back(static_cast<uint32_t>(sourceIndex));
    targets_.Append(targetPath);
}

void PlanTable::reserve(size_t rows) {
    sourceIndexes_.reserve(rows);
    targets_.reserve(rows);
}

}  // namespace sorvane
