#pragma once

#include <string>
#include <vector>

#include "engine/JobModes.h"
#include "engine/PlanTable.h"

namespace sorvane {

// What a preview found: one row for every listed file, in scan order, with its state, and how
// many of the files would not reach their targets.
struct PreviewPlan {
    LoadResult loaded = LoadResult::NoFolders;
    // False when planning was stopped before the last file.
    bool complete = false;
    PlanTable rows;
    // Targets planned before in this job, or held on disk by a file with other content.
    int collisionCount = 0;
    // Targets already on disk with the same content as their file: the run skips their copy.
    int alreadyThereCount = 0;
    // Files that could not be read (or vanished before their turn): they get no target.
    int unreadableCount = 0;
    // Folders of the input that could not be listed: their files are not even in the plan.
    int unreadableFolderCount = 0;
    // Files whose target name, or folder, a link holds: the run leaves them where they are.
    int linkCount = 0;

    // The line the preview ends with: the folders that could not be read, if any; the total and
    // how many files are in each state, and what a copy or a move would do now (or that it would
    // copy or move nothing); or that nothing was found.
    std::string ResultLine() const;
};

}  // namespace sorvane
