#include "ui/dialogs/PlanRows.h"

namespace sorvane {

std::string_view PlanRows::Text(size_t row, size_t column) const {
    const PlanEntry& entry = plan_[row];
    switch (column) {
        case kSourceColumn: return entry.sourcePath;
        case kTargetColumn: return entry.targetPath;
        default: return {};
    }
}

}  // namespace sorvane
