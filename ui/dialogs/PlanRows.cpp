#include "ui/dialogs/PlanRows.h"

namespace sorvane {

std::string_view PlanRows::Text(size_t row, size_t column) const {
    switch (column) {
        case kSourceColumn: cell_ = plan_.SourcePath(row); return cell_;
        case kTargetColumn: cell_ = plan_.TargetPath(row); return cell_;
        default: return {};
    }
}

}  // namespace sorvane
