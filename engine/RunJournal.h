#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ContentHash.h"
#include "engine/FileKey.h"
#include "engine/HistoryFile.h"
#include "engine/JobModes.h"
#include "engine/RunLock.h"

namespace sorvane {

class SqliteStatement;

// What a run did to one file or folder, as the history keeps it.
enum class ChangeKind {
    Placed,         // the file was copied or moved to its target
    AlreadyThere,   // a copy found the file's bytes already in the output and skipped it
    SourceRemoved,  // a move found the file's bytes already in the output and removed the source
    FolderCreated,  // an output folder the run made
    FolderRemoved,  // an empty input folder the clean-up removed
};
const char* ChangeKindCode(ChangeKind kind);
std::optional<ChangeKind> ChangeKindFromCode(std::string_view code);

// One change of a file, written before it is made.
struct FileChange {
    ChangeKind kind = ChangeKind::Placed;
    int64_t unit = 0;    // the files of one unit share the number
    std::string source;  // the source file (a folder for the folder changes)
    std::string target;  // where it goes; for the "already there" kinds the file it matches
    struct stat sourceStatus = {};  // size, last-write time, bits, device, inode, change time
    std::optional<ContentHash> hash;  // only when the run read the bytes anyway
    std::optional<FileKey> match;     // the file matched, as compared
};

// How a change recorded before ended.
struct ChangeSettled {
    ChangeKind kind = ChangeKind::Placed;  // a copy may find its target taken by the same bytes
    bool made = true;                      // false: nothing was changed
    std::optional<FileKey> target;         // the file now at the target
};

// The counts a finished run shows in the history.
struct RunCounts {
    int placed = 0;
    int alreadyThere = 0;
    int leftBehind = 0;
};

struct RunStart {
    TransferMode mode = TransferMode::Copy;
    std::string inputFolder;
    std::string outputFolder;
    int fileCount = 0;
};

// The journal of one executing run in the history. Every change is committed before it is made
// (SQLite's write-ahead log: no flush of its own), so that a run killed at any moment leaves a
// journal that knows every change it made; what became of a change is written with the next
// one. The run's lock is held for as long as the journal is open.
class RunJournal {
public:
    // Opens the history and begins a run in it, dropping the oldest runs beyond the newest
    // kRunsKept. An error names the file and the reason: without a journal no run starts.
    static std::variant<std::unique_ptr<RunJournal>, HistoryError> Begin(
        const RunStart& start, const std::string& historyPath = HistoryFile::DefaultPath());
    ~RunJournal();  // ends the run if End was not called

    int64_t RunId() const { return runId_; }
    const std::string& SetAsidePath() const { return history_->SetAsidePath(); }

    // Records a change about to be made: its number once committed, nothing when the journal
    // cannot be written (and then the change must not be made).
    std::optional<int64_t> Record(const FileChange& change);
    // Records folders about to be made, or removed, in one commit; false when it cannot.
    bool RecordFolders(ChangeKind kind, const std::vector<std::string>& folders);
    void Settle(int64_t change, const ChangeSettled& settled);
    void End(const RunCounts& counts);

private:
    RunJournal(std::unique_ptr<HistoryFile> history, RunLock lock, int64_t runId);
    bool WriteSettled();
    bool Insert(const FileChange& change, int64_t now);

    std::unique_ptr<HistoryFile> history_;
    RunLock lock_;
    int64_t runId_;
    bool ended_ = false;
    int recorded_ = 0;  // changes recorded, files and folders
    std::vector<std::pair<int64_t, ChangeSettled>> settled_;  // not written yet
    std::unique_ptr<SqliteStatement> insert_;
    std::unique_ptr<SqliteStatement> settle_;
};

// Nanoseconds since 1970, now, by the clock of file times.
int64_t NowNs();

}  // namespace sorvane
