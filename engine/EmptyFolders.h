#pragma once

#include <functional>
#include <string>

namespace sorvane {

// Asked before each folder goes; false keeps it.
using BeforeFolderRemoval = std::function<bool(const std::string& folder)>;

// Removes every empty folder below folder, deepest first, so that a folder holding only empty
// folders goes too; folder itself always stays. A folder holding any entry, hidden files
// included, is kept. Hidden folders (a repository's ".git", a program's ".cache") are neither
// entered nor removed, and links to folders are never followed: only what the user sees is
// tidied. Failures are passed over.
void RemoveEmptyFolders(const std::string& folder, const BeforeFolderRemoval& before = {});

}  // namespace sorvane
