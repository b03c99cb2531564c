#pragma once

#include <string>

namespace sorvane {

// Removes every empty folder below folder, deepest first, so that a folder holding only empty
// folders goes too; folder itself always stays. A folder holding any entry, hidden files
// included, is kept; links to folders are never followed. Failures are passed over.
void RemoveEmptyFolders(const std::string& folder);

}  // namespace sorvane
