/*
 * Declares the UndoFileOps that acts on files by their paths, with each override defined in
 * PathUndoFileOps.cpp.
 */
#pragma once

#include "engine/UndoFileOps.h"

namespace sorvane {

// The operations by path, as the run's transfers place files today.
class PathUndoFileOps : public UndoFileOps {
public:
    bool Look(const std::string& path, struct stat& status) override;
    ContentMatch Compare(const std::string& source, const std::string& placed) override;
    std::optional<ContentHash> Hash(const std::string& path) override;
    TransferResult MoveBack(const std::string& from, const std::string& to) override;
    TransferResult CopyBack(const std::string& from, const std::string& to, int64_t lastWriteNs,
                            uint32_t bits) override;
    bool SetTimeAndBits(const std::string& path, int64_t lastWriteNs, uint32_t bits) override;
    // expected is the status seen earlier; the file goes only while its device and inode still
    // match.
    bool RemoveFile(const std::string& path, const struct stat& expected) override;
    bool RemoveEmptyFolder(const std::string& path) override;
    bool MakeFolder(const std::string& path, uint32_t bits) override;
};

}  // namespace sorvane
