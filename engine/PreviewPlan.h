#pragma once

#include <string>
#include <vector>

#include "engine/JobModes.h"
#include "engine/PlanTable.h"

namespace sorvane {

// What a preview found: one row for every file that got a target, in scan order, and how many
// of the targets would not receive their file.
struct PreviewPlan {
    LoadResult loaded = LoadResult::NoFolders;
    // False when planning was stopped before the last file.
    bool complete = false;
    PlanTable rows;
    // Targets planned before in this job, or held on disk by a file with other content.
    int collisionCount = 0;
    // Targets already on disk with the same content as their file: the run skips their copy.
    int alreadyThereCount = 0;

    // The line the preview ends with: the name collisions, the all-clear, or that nothing was
    // found; with a sentence more when files are already in place.
    std::string ResultLine() const;
};

}  // namespace sorvane
