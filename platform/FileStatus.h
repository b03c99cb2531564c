#pragma once

#include <optional>
#include <string>

#include "platform/LocalTime.h"

namespace sorvane {

// The last-write time of a file, read through an open descriptor; nothing when the file cannot
// be opened for reading or its status cannot be read.
std::optional<PointInTime> LastWriteTime(const std::string& path);

}  // namespace sorvane
