#pragma once

#include <optional>
#include <string>

#include "engine/UndoFileOps.h"
#include "platform/OutputFolder.h"

namespace sorvane {

// The operations on disk, by the rules a run places files by. Below the run's output folder
// nothing is followed through a link: every folder there is reached from the output folder
// held open, one level at a time without following links (OutputFolder), and files in it are
// looked at, compared, taken back out and removed with the *at calls on that folder. So another
// user who may write into a shared output folder cannot, by swapping a date folder for a link,
// make an undo remove, move or overwrite files anywhere else. The input tree, and the output
// folder itself with the folders above it, are the user's own paths and are taken as they are.
class DiskUndoFileOps : public UndoFileOps {
public:
    void EnterRun(const std::string& inputFolder, const std::string& outputFolder) override;

    bool Look(const std::string& path, struct stat& status) override;
    ContentMatch Compare(const std::string& source, const std::string& placed) override;
    std::optional<ContentHash> Hash(const std::string& path) override;
    TransferResult MoveBack(const std::string& from, const std::string& to) override;
    TransferResult CopyBack(const std::string& from, const std::string& to, int64_t lastWriteNs,
                            uint32_t bits) override;
    bool SetTimeAndBits(const std::string& path, int64_t lastWriteNs, uint32_t bits) override;
    bool RemoveFile(const std::string& path, const struct stat& expected) override;
    bool RemoveEmptyFolder(const std::string& path) override;
    bool MakeFolder(const std::string& path, uint32_t bits) override;

private:
    // Where a path is reached from: its folder held open below the output folder, or nothing
    // for a path taken as it is.
    struct HeldPlace {
        FolderOpening folder;  // the folder the name stands in, or why it could not be opened
        std::string name;
    };
    std::optional<HeldPlace> HeldPlaceOf(const std::string& path);
    static SourceFile SourceOf(const std::optional<HeldPlace>& held, const std::string& path);
    bool InInput(const std::string& path) const;

    std::string input_;
    std::optional<OutputFolder> output_;
};

}  // namespace sorvane
