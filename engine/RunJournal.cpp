/*
 * Records one run in the history database while it happens. Begin takes the next run id, its lock
 * and its row in one transaction, and drops runs beyond kRunsKept. Record and RecordFolders each
 * open their own transaction. That transaction first writes the queued settlements, unit plans and
 * forgotten units, then inserts 'begun' rows. The queues are cleared only after a commit, so a
 * failed write leaves them for the next one. End stores the counts, or deletes a run that touched
 * nothing. The destructor calls End with zero counts if it was not called.
 */
#include "engine/RunJournal.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/SqliteDatabase.h"

namespace sorvane {
namespace {

// Every new row starts as 'begun', and kSettleChange later turns it into 'done' or 'failed'.
constexpr const char* kInsertChange =
    "INSERT INTO changes(run_id, recorded_ns, kind, state, unit, source, target, size, "
    "last_write_ns, bits, device, inode, change_ns, hash, target_device, target_inode, "
    "target_last_write_ns) VALUES(?1,?2,?3,'begun',?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16)";
// coalesce keeps a target identity already stored when the settlement brings none.
constexpr const char* kSettleChange =
    "UPDATE changes SET kind=?2, state=?3, target_device=coalesce(?4, target_device), "
    "target_inode=coalesce(?5, target_inode), "
    "target_last_write_ns=coalesce(?6, target_last_write_ns) WHERE id=?1";

// SQLite integers are signed, so large device or inode numbers are stored as negative values;
// readers cast them back.
int64_t Signed(uint64_t value) { return static_cast<int64_t>(value); }

// 32 MiB of log: a row of a file is some three pages.
constexpr int kPagesPerCheckpoint = 8192;

}  // namespace

// The clock the kernel stamps files with, so that a file made after a row was written never
// looks older than the row.
int64_t NowNs() {
    struct timespec now;
    // The coarse clock is cheap to read, and its resolution follows the kernel tick.
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return Nanoseconds(now);
}

const char* ChangeKindCode(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::Placed: return "placed";
        case ChangeKind::AlreadyThere: return "already-there";
        case ChangeKind::SourceRemoved: return "source-removed";
        case ChangeKind::FolderCreated: return "folder-created";
        case ChangeKind::FolderRemoved: return "folder-removed";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::optional<ChangeKind> ChangeKindFromCode(std::string_view code) {
    // Tries each of the five kinds in turn; a code that matches none gives nullopt.
    for (ChangeKind kind : {ChangeKind::Placed, ChangeKind::AlreadyThere, ChangeKind::SourceRemoved,
                            ChangeKind::FolderCreated, ChangeKind::FolderRemoved})
        if (code == ChangeKindCode(kind)) return kind;
    return std::nullopt;
}

std::variant<std::unique_ptr<RunJournal>, HistoryError> RunJournal::Begin(
    const RunStart& start, const std::string& historyPath) {
    auto opened = HistoryFile::Open(historyPath);
    if (auto* error = std::get_if<HistoryError>(&opened)) return *error;
    std::unique_ptr<HistoryFile> history = std::move(std::get<0>(opened));
    try {
        SqliteDatabase& db = history->Db();
        // The number is taken and locked inside one write transaction, so no other process can
        // take the same number or see the run unlocked.
        SqliteDatabase::Transaction begin(db);
        // On an empty table this gives 0, so the first run is number 1.
        auto last = db.Prepare("SELECT coalesce(max(id), 0) FROM runs");
        last->Step();
        const int64_t runId = last->Int(0) + 1;
        std::optional<RunLock> lock = RunLock::TryTake(history->LockPath(), runId);
        // If another process holds this number's lock, Begin returns before the run row is
        // inserted.
        if (!lock) return HistoryError{history->LockPath(), std::strerror(errno), SQLITE_CANTOPEN};
        db.Prepare(
              "INSERT INTO runs(id, started_ns, mode, input, output, file_count) "
              "VALUES(?1,?2,?3,?4,?5,?6)")
            ->Bind(1, runId)
            .Bind(2, NowNs())
            .BindText(3, start.mode == TransferMode::Move ? "move" : "copy")
            .BindBytes(4, start.inputFolder)
            .BindBytes(5, start.outputFolder)
            .Bind(6, start.fileCount)
            .Run();
        // LIMIT -1 means no limit in SQLite, so this selects every run after the newest kRunsKept,
        // counting the new one.
        const std::string oldest =
            "(SELECT id FROM runs ORDER BY id DESC LIMIT -1 OFFSET " +
            std::to_string(HistoryFile::kRunsKept) + ")";
        // The child rows go first, while the runs they belong to can still be selected.
        db.Execute("DELETE FROM changes WHERE run_id IN " + oldest);
        db.Execute("DELETE FROM unit_plans WHERE run_id IN " + oldest);
        db.Execute("DELETE FROM runs WHERE id IN " + oldest);
        begin.Commit();
        return std::unique_ptr<RunJournal>(
            new RunJournal(std::move(history), std::move(*lock), runId));
    } catch (const SqliteError& error) {
        return HistoryError{historyPath, error.what(), error.Code()};
    }
}

RunJournal::RunJournal(std::unique_ptr<HistoryFile> history, RunLock lock, int64_t runId)
    : history_(std::move(history)), lock_(std::move(lock)), runId_(runId) {
    // A checkpoint flushes the log and the file to disk: once in some thousand files, not in
    // every few hundred as by default, so that the journal costs a run no flushes of its own.
    history_->Db().Execute("PRAGMA wal_autocheckpoint=" + std::to_string(kPagesPerCheckpoint));
    // Both statements are prepared once and reused for every row of the run.
    insert_ = history_->Db().Prepare(kInsertChange);
    settle_ = history_->Db().Prepare(kSettleChange);
}

RunJournal::~RunJournal() {
    // With zero counts, a run that recorded no rows is deleted; otherwise it ends with zero
    // counts.
    if (!ended_) End({});
}

bool RunJournal::Insert(const FileChange& change, int64_t now) {
    const struct stat& status = change.sourceStatus;
    // Folder changes carry no file key.
    const bool isFile = change.kind != ChangeKind::FolderCreated &&
                        change.kind != ChangeKind::FolderRemoved;
    SqliteStatement& insert = *insert_;
    insert.Bind(1, runId_).Bind(2, now).BindText(3, ChangeKindCode(change.kind));
    insert.Bind(4, change.unit).BindBytes(5, change.source);
    // A change with no target stores NULL.
    if (change.target.empty())
        insert.BindNull(6);
    else
        insert.BindBytes(6, change.target);
    if (isFile) {
        const FileKey key = FileKey::Of(status);
        // Keeps only the permission and special bits (07777) and drops the file-type bits.
        insert.Bind(7, key.size).Bind(8, key.lastWriteNs).Bind(9, int64_t{status.st_mode & 07777});
        insert.Bind(10, Signed(key.device)).Bind(11, Signed(key.inode)).Bind(12, key.changeNs);
    } else if (change.kind == ChangeKind::FolderRemoved) {
        // A removed folder keeps its modification time and mode bits.
        insert.Bind(8, Nanoseconds(status.st_mtim)).Bind(9, int64_t{status.st_mode & 07777});
    }
    if (change.hash) insert.BindBytes(13, change.hash->Bytes());
    if (change.match) {
        insert.Bind(14, Signed(change.match->device)).Bind(15, Signed(change.match->inode));
        insert.Bind(16, change.match->lastWriteNs);
    }
    insert.Run();
    // End uses this count to tell an empty run.
    ++recorded_;
    return true;
}

std::optional<int64_t> RunJournal::Record(const FileChange& change) {
    try {
        SqliteDatabase::Transaction write(history_->Db());
        // Queued settlements and plans are written in the same transaction, before the new row.
        WriteSettled();
        Insert(change, NowNs());
        // The caller later passes this id to Settle.
        const int64_t id = history_->Db().LastInsertId();
        write.Commit();
        // Cleared only after the commit. If anything throws, the queues stay for the next
        // transaction.
        ClearWritten();
        return id;
    } catch (const SqliteError&) {
        // Resets the insert statement so that it can be reused after a failed step.
        insert_->Reset();
        return std::nullopt;
    }
}

bool RunJournal::RecordFolders(ChangeKind kind, const std::vector<std::string>& folders) {
    try {
        SqliteDatabase::Transaction write(history_->Db());
        WriteSettled();
        const int64_t now = NowNs();
        for (const std::string& folder : folders) {
            FileChange change;
            change.kind = kind;
            change.source = folder;
            // The removed folder's status is taken with lstat, which does not follow a link.
            if (kind == ChangeKind::FolderRemoved) lstat(folder.c_str(), &change.sourceStatus);
            Insert(change, now);
        }
        write.Commit();
        ClearWritten();
        return true;
    } catch (const SqliteError&) {
        insert_->Reset();
        return false;
    }
}

void RunJournal::Settle(int64_t change, const ChangeSettled& settled) {
    // Nothing is written here; the settlement goes out with the next Record, RecordFolders or End.
    settled_.emplace_back(change, settled);
}

void RunJournal::PlanUnit(UnitPlan plan) { plans_.push_back(std::move(plan)); }

void RunJournal::ForgetUnit(int64_t run, int64_t unit) {
    // A plan not written yet is simply not written.
    const size_t queued = plans_.size();
    // Plans of this run still in the queue are simply dropped. Only a unit that was not queued,
    // and so may already be written, is queued for deletion. For example, a queued unit 7 is
    // erased and nothing is deleted.
    if (run == runId_)
        std::erase_if(plans_, [unit](const UnitPlan& plan) { return plan.unit == unit; });
    if (plans_.size() == queued) forgotten_.emplace_back(run, unit);
}

void RunJournal::ClearWritten() {
    settled_.clear();
    plans_.clear();
    forgotten_.clear();
}

void RunJournal::WritePlans() {
    SqliteDatabase& db = history_->Db();
    // Deletions run before the inserts of the same batch.
    if (!forgotten_.empty()) {
        auto forget = db.Prepare("DELETE FROM unit_plans WHERE run_id=?1 AND unit=?2");
        for (const auto& [run, unit] : forgotten_) forget->Bind(1, run).Bind(2, unit).Run();
    }
    if (plans_.empty()) return;
    auto insert = db.Prepare(
        "INSERT INTO unit_plans(run_id, unit, source, target, dated_by, date, device, inode, "
        "size, last_write_ns) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
    for (const UnitPlan& plan : plans_)
        for (size_t i = 0; i < plan.files.size(); ++i) {
            const PlanEntry& file = plan.files[i];
            insert->Bind(1, runId_).Bind(2, plan.unit);
            // A file with no key binds none of the four key columns.
            if (const std::optional<FileKey>& key = plan.sources[i]) {
                insert->Bind(7, Signed(key->device)).Bind(8, Signed(key->inode));
                insert->Bind(9, key->size).Bind(10, key->lastWriteNs);
            }
            insert->BindBytes(3, file.sourcePath).BindBytes(4, file.targetPath);
            // The dated-by code and the date are the same for every file of a unit.
            insert->BindText(5, DatedByCode(plan.datedBy));
            if (plan.date)
                insert->BindText(6, IsoText(*plan.date));
            else
                insert->BindNull(6);
            insert->Run();
        }
}

bool RunJournal::WriteSettled() {
    WritePlans();
    // Settlements are applied in the order they were queued. An id settled twice ends with the
    // last one.
    for (const auto& [id, settled] : settled_) {
        settle_->Bind(1, id).BindText(2, ChangeKindCode(settled.kind));
        settle_->BindText(3, settled.made ? "done" : "failed");
        if (settled.target) {
            settle_->Bind(4, Signed(settled.target->device)).Bind(5, Signed(settled.target->inode));
            settle_->Bind(6, settled.target->lastWriteNs);
        }
        settle_->Run();
    }
    return true;
}

void RunJournal::End(const RunCounts& counts) {
    // Set first, so that the destructor does not call End again even when this one fails.
    ended_ = true;
    try {
        SqliteDatabase::Transaction write(history_->Db());
        WriteSettled();
        // A run that never reached a file (refused for want of space, say) is no history.
        if (recorded_ == 0 && counts.placed == 0 && counts.alreadyThere == 0 &&
            counts.leftBehind == 0) {
            history_->Db().Prepare("DELETE FROM runs WHERE id=?1")->Bind(1, runId_).Run();
            write.Commit();
            return;
        }
        // Writing placed and already_there makes RunHistory show these stored counts instead of
        // counting rows.
        history_->Db()
            .Prepare(
                "UPDATE runs SET ended_ns=?2, placed=?3, already_there=?4, left_behind=?5 "
                "WHERE id=?1")
            ->Bind(1, runId_)
            .Bind(2, NowNs())
            .Bind(3, counts.placed)
            .Bind(4, counts.alreadyThere)
            .Bind(5, counts.leftBehind)
            .Run();
        write.Commit();
        // Cleared only after the commit; on failure ended_ stays NULL and the run reads as
        // unfinished.
        ClearWritten();
    } catch (const SqliteError&) {
        // The rows say what was done; the run then shows as one that did not end.
    }
}

}  // namespace sorvane
