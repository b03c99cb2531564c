#pragma once

#include <string>

namespace sorvane {

// The folder part of a path: everything before its last "/" ("/" for a file in the root, "."
// for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace sorvane
