#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ContentHash.h"
#include "engine/HistoryFile.h"
#include "engine/JobModes.h"
#include "engine/RunJournal.h"

namespace sorvane {

// One run as the history lists it.
struct RunSummary {
    int64_t id = 0;
    int64_t startedNs = 0;
    std::optional<int64_t> endedNs;  // none for a run still going or killed
    TransferMode mode = TransferMode::Copy;
    std::string inputFolder;
    std::string outputFolder;
    int fileCount = 0;
    int placed = 0;
    int alreadyThere = 0;
    std::optional<int> leftBehind;  // known once the run ended
    bool running = false;           // its lock is held: still running, or being undone
    bool undone = false;
};

// What became of a change when its run was undone.
enum class UndoState { NotYet, Undoing, Undone, Kept };

// One change of a run as its journal holds it.
struct RecordedChange {
    int64_t id = 0;
    int64_t recordedNs = 0;
    ChangeKind kind = ChangeKind::Placed;
    bool settled = false;  // the run wrote what became of it
    bool made = true;      // false once settled as not made
    int64_t unit = 0;
    std::string source;
    std::string target;
    int64_t size = 0;
    int64_t lastWriteNs = 0;
    uint32_t bits = 0;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::optional<ContentHash> hash;
    std::optional<uint64_t> targetDevice;
    std::optional<uint64_t> targetInode;
    std::optional<int64_t> targetLastWriteNs;
    UndoState undo = UndoState::NotYet;
    std::string undoReason;  // the code of why it was kept
};

// Reads the runs of the history and keeps what undoing one has done.
class RunHistory {
public:
    static std::variant<std::unique_ptr<RunHistory>, HistoryError> Open(
        const std::string& path = HistoryFile::DefaultPath());

    // Newest first.
    std::vector<RunSummary> Runs();
    std::optional<RunSummary> Run(int64_t id);
    std::vector<RecordedChange> Changes(int64_t run);
    // True when a run after this one, not undone, removed a source because this file (by its
    // path, or its device and inode) held its bytes: the file must stay for that run's undo.
    bool MatchedByLaterRun(int64_t run, const std::string& path, const struct stat& status);

    // Undo's own journal: each change is marked Undoing, committed, before undo touches its
    // files, and Undone or Kept (with the reason's code) after. Throws SqliteError.
    struct UndoMark {
        int64_t change = 0;
        UndoState state = UndoState::Undone;
        std::string reason;
    };
    void MarkChanges(const std::vector<UndoMark>& marks);
    void MarkUndoStarted(int64_t run);
    void MarkRunUndone(int64_t run);

    HistoryFile& File() { return *file_; }

private:
    explicit RunHistory(std::unique_ptr<HistoryFile> file) : file_(std::move(file)) {}
    RunSummary Summary(const class SqliteStatement& row);

    std::unique_ptr<HistoryFile> file_;
};

}  // namespace sorvane
