#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/JobReporter.h"
#include "engine/RunHistory.h"

namespace sorvane {

class UndoFileOps;

// Why undo left a file as it found it.
enum class KeptReason {
    Changed,          // the file the run placed was changed since
    SourceGone,       // a copy's source no longer stands at its path: the copy is all there is
    SourceChanged,    // a copy's source now holds other bytes
    SourcePathTaken,  // another file stands where the source was
    LinkInTheWay,     // a link stands where the file was
    MatchOfLaterRun,  // a later run, not undone, removed a source because this file held it
    MatchGone,        // the file whose bytes a removed source had is gone or changed
    FileGone,         // the moved file is in neither place
    UnitKept,         // another file of its unit is kept, and a unit comes back whole
    Failed,           // putting it back failed
};
const char* KeptReasonCode(KeptReason reason);
std::optional<KeptReason> KeptReasonFromCode(std::string_view code);

struct KeptFile {
    std::string path;
    KeptReason reason = KeptReason::Failed;
};

enum class UndoStatus {
    Undone,             // every change was undone
    SomethingKept,      // undone but for the files named
    NothingToUndo,      // no run that is not undone
    AlreadyUndone,      // the run asked for was undone before
    StillRunning,       // the run is still running, or being undone elsewhere
    NoSuchRun,          // the history holds no run of that number
    HistoryUnreadable,  // the history cannot be read
};

struct UndoReport {
    UndoStatus status = UndoStatus::NothingToUndo;
    int64_t runId = 0;
    int restored = 0;  // files put back where they were, or copies removed
    std::vector<KeptFile> kept;
};

// Undoes one run from its journal, as far as the journal goes (a killed run included), and
// only once. A copy's file goes only while it holds the bytes it was placed with and its
// source still holds them too; a move's sources come back where they were, byte for byte with
// their times and bits, a unit whole or not at all, and never onto another file. Undo keeps a
// journal of its own in the same rows, so a killed undo, run again, finishes.
class RunUndo {
public:
    RunUndo(RunHistory& history, UndoFileOps& files, JobReporter& reporter);

    // Undoes a run: the one given, or the newest not yet undone.
    UndoReport Undo(std::optional<int64_t> run = std::nullopt);

private:
    // What undo does with one recorded file.
public:
    struct Step {
        enum class Action { Nothing, Remove, MoveBack, CopyBack, FixAttributes, Keep };
        Action action = Action::Nothing;
        const RecordedChange* change = nullptr;
        std::string from;  // the file in the output (Remove, MoveBack, CopyBack)
        struct stat fromStatus = {};
        KeptReason reason = KeptReason::Failed;
        std::string keptPath;
        bool keepsFrom = false;  // CopyBack: the file in the output stays, and is named
    };

    UndoReport UndoRun(const RunSummary& run);
    Step Decide(const RunSummary& run, const RecordedChange& change);
    Step DecideCopy(const RunSummary& run, const RecordedChange& change);
    Step DecideMove(const RunSummary& run, const RecordedChange& change);
    // A source the run removed because match held its bytes; found is what stands at match
    // now, null when nothing does.
    bool HoldsMatchedBytes(const RecordedChange& change, const std::string& match);
    Step DecideRemovedSource(const RecordedChange& change, const std::string& match,
                             const struct stat* found);
    void UndoUnit(const RunSummary& run, const std::vector<const RecordedChange*>& unit,
                  UndoReport& report);
    void Carry(Step& step, UndoReport& report);
    void RecreateRemovedFolders(const std::vector<RecordedChange>& changes);
    void RemoveCreatedFolders(const std::vector<RecordedChange>& changes);
    // Undoes the folder changes of a kind not undone yet, parents or children first.
    void UndoFolders(const std::vector<RecordedChange>& changes, ChangeKind kind,
                     bool parentsFirst, const std::function<void(const RecordedChange&)>& undo);

    RunHistory& history_;
    UndoFileOps& files_;
    JobReporter& reporter_;
    int done_ = 0;
    int total_ = 0;
};

}  // namespace sorvane
