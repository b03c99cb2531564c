#pragma once

#include <string>

#include "platform/PendingFile.h"

namespace sorvane::testing {

// Leaves a pending file for target as a killed transfer leaves it: written, unlocked, under its
// hidden name in the target's folder. Its path.
std::string LeavePendingFile(const std::string& target, PendingPurpose purpose,
                             const std::string& content = "");

}  // namespace sorvane::testing
