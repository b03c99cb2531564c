#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/JobModes.h"
#include "engine/KnownFiles.h"
#include "engine/LibraryIndex.h"
#include "engine/PlanEntry.h"
#include "platform/FileTransfer.h"
#include "platform/SourceFile.h"
#include "platform/SourceReadAhead.h"
#include "platform/TargetFolder.h"

namespace sorvane {

class RunJournal;

// Makes the changes of an executing run, each recorded in the run's journal before it is made
// and settled after: the copies and moves, the files already in the output, the output folders
// it creates and the empty input folders it removes. A change the journal cannot record is not
// made. Below the output folder nothing is reached through a link: files are placed into target
// folders held open, and the files already there are opened from the output folder held open
// (library).
class JournalledChanges {
public:
    JournalledChanges(RunJournal& journal, TransferMode mode, const LibraryIndex& library)
        : journal_(journal), mode_(mode), library_(library) {}

    // Records folders about to be made, parents first; false when the journal cannot, and then
    // they are not made.
    bool RecordFolders(const std::vector<std::string>& folders);
    // Copies or moves one file of a unit to its target in the folder held open, never replacing
    // anything; from what was read of it ahead where readAhead is given (and Usable), so long as
    // its path still leads to the file as it was read (SourceChanged otherwise).
    TransferResult Transfer(const PlanEntry& entry, const TargetFolder& folder, int64_t unit,
                            const SourceReadAhead* readAhead = nullptr);
    // A file whose bytes the output already holds at match: a copy skips it; a move removes its
    // source once it is compared with match again, byte for byte.
    TransferResult SettleKnown(const SourceFile& source, const KnownMatch& match, int64_t unit);
    // Removes the empty folders below folder (RemoveEmptyFolders), each recorded first.
    void RemoveEmptyFolders(const std::string& folder);

    // Called at each step of a file's change: once it is recorded, and once it is made. Tests
    // end the process there, as a kill or a power cut would.
    void ObserveSteps(std::function<void()> observer) { stepObserver_ = std::move(observer); }

private:
    void Step() const {
        if (stepObserver_) stepObserver_();
    }

    RunJournal& journal_;
    TransferMode mode_;
    const LibraryIndex& library_;
    std::function<void()> stepObserver_;
};

}  // namespace sorvane
