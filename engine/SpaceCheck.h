#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/JobModes.h"

namespace sorvane {

class PathList;

// What a run would write into its output's file system, and the room there.
struct SpaceNeed {
    uint64_t bytesNeeded = 0;
    uint64_t bytesFree = 0;  // f_bavail x f_frsize

    bool Fits() const { return bytesNeeded <= bytesFree; }
};

// The room the files of a run take in the file system of outputFolder (or of the nearest folder
// above it that is there): for a copy every file, except where that file system is the source's
// and shares blocks between copies (Btrfs, XFS: a copy there costs no room); for a move the files
// that come from another file system (a move within one only renames). Files already in place
// count too, so the need is never too low. Nothing when the output's file system cannot be
// looked at.
std::optional<SpaceNeed> SpaceNeedOf(const PathList& files, size_t firstFile,
                                     const std::string& outputFolder, TransferMode mode);

}  // namespace sorvane
