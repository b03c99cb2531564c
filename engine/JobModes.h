#pragma once

namespace sorvane {

// Whether a run copies its files, leaving the input tree as it was, or moves them.
enum class TransferMode { Copy, Move };

// Whether planning a file only computes its target (the preview) or also creates the target
// folder so that the file can be copied or moved next (an executing run).
enum class PlanMode { PlanOnly, Execute };

// How loading a job from the stored settings ended.
enum class LoadResult {
    NoFolders,  // the input or the output folder is not stored
    NoFiles,    // the scan found no file
    NoJournal,  // an executing run cannot write its journal in the history: it does not start
    Loaded,
};

}  // namespace sorvane
