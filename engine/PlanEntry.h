#pragma once

#include <string>

namespace sorvane {

// One planned operation: where a file comes from and where it goes.
struct PlanEntry {
    std::string sourcePath;
    std::string targetPath;
};

}  // namespace sorvane
