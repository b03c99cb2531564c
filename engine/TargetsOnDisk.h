#pragma once

#include <string>
#include <string_view>

#include "engine/TextMap.h"

namespace sorvane {

// What a preview finds on disk under a planned target name.
enum class TargetOnDisk {
    Free,          // nothing holds the name
    SameContent,   // a file with the source's bytes: the file is already there
    OtherContent,  // anything else: another file, a folder, a dangling link
};

// What is on disk under a target name, for a file that would be copied or moved there.
TargetOnDisk LookAtTarget(const std::string& source, const std::string& target);

// Looks at planned targets on disk for a preview. Each target folder is looked up once: in a
// folder that does not exist yet (the usual first run) no name is looked up at all, so a
// preview of a fresh output costs no more than one look per folder.
class TargetsOnDisk {
public:
    TargetOnDisk Look(const std::string& source, const std::string& target);
    // Whether anything holds the target name.
    bool Holds(const std::string& target);

private:
    bool FolderExists(std::string_view folder);

    TextMap<bool> folders_;  // target folder -> whether it exists
};

}  // namespace sorvane
