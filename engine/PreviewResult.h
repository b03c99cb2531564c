#pragma once

#include <cstddef>
#include <string>

namespace sorvane {

// The line a preview ends with: the number of name collisions, the all-clear, or that nothing
// was found.
std::string PreviewResultLine(int collisionCount, size_t plannedCount);

}  // namespace sorvane
