#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/JobModes.h"
#include "engine/KnownFiles.h"
#include "engine/PlanEntry.h"
#include "platform/FileTransfer.h"

namespace sorvane {

class RunJournal;

// Makes the changes of an executing run, each recorded in the run's journal before it is made
// and settled after: the copies and moves, the files already in the output, the output folders
// it creates and the empty input folders it removes. A change the journal cannot record is not
// made.
class JournalledChanges {
public:
    JournalledChanges(RunJournal& journal, TransferMode mode) : journal_(journal), mode_(mode) {}

    // Creates a target folder and its missing parents (CreateFolderTree's codes); kErrorOther,
    // with nothing created, when the journal cannot record them.
    int CreateFolder(const std::string& folder);
    // Copies or moves one file of a unit to its target, never replacing anything.
    TransferResult Transfer(const PlanEntry& entry, int64_t unit);
    // A file whose bytes the output already holds at match: a copy skips it; a move removes its
    // source once it is compared with match again, byte for byte.
    TransferResult SettleKnown(const std::string& source, const KnownMatch& match, int64_t unit);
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
    std::function<void()> stepObserver_;
};

}  // namespace sorvane
