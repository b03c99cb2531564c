#pragma once

#include <string>

#include "platform/SourceFile.h"

namespace sorvane {

// One planned operation: where a file comes from and where it goes.
struct PlanEntry {
    std::string sourcePath;
    std::string targetPath;
    SourceLink sourceLink = SourceLink::None;  // whether the scan found a link at sourcePath
};

}  // namespace sorvane
