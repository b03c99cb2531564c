/*
 * Walks the tree depth first and removes each visible folder once it is left empty, asking before
 * first.
 */
#include "engine/EmptyFolders.h"

#include <vector>

#include "platform/FolderOps.h"

namespace sorvane {

void RemoveEmptyFolders(const std::string& folder, const BeforeFolderRemoval& before) {
    std::vector<FolderEntry> entries;
    ListFolder(folder, entries);
    for (const FolderEntry& entry : entries) {
        if (entry.kind != EntryKind::Folder || entry.hidden) continue;
        std::string path = folder + "/" + entry.name;
        if (!IsFolderEmpty(path)) RemoveEmptyFolders(path, before);
        // Checked again after the descent: a folder that held only empty folders is empty now.
        if (IsFolderEmpty(path) && (!before || before(path))) RemoveFolder(path);
    }
}

}  // namespace sorvane
