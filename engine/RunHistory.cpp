/*
 * Reads runs and their changes from the history database and writes undo's progress back. Runs and
 * Run share one column list. UnfinishedUnitFiles walks every planned file ordered by run and unit,
 * skips runs whose lock is held, and collects the files of units that were partly changed. Undo
 * calls MarkUndoStarted, then MarkChanges around its file work, then MarkRunUndone. Each of these
 * changes what the readers here return.
 */
#include "engine/RunHistory.h"

#include <algorithm>

#include "engine/RunLock.h"
#include "engine/SqliteDatabase.h"

namespace sorvane {
namespace {

// placed and already_there stay NULL until the run ends, so a run that is still going or was
// killed counts its non-failed change rows instead. Already-there also counts 'source-removed'
// rows.
constexpr const char* kRunColumns =
    "SELECT id, started_ns, ended_ns, mode, input, output, file_count, "
    "coalesce(placed, (SELECT count(*) FROM changes c WHERE c.run_id=runs.id AND "
    "c.kind='placed' AND c.state!='failed')), "
    "coalesce(already_there, (SELECT count(*) FROM changes c WHERE c.run_id=runs.id AND "
    "c.kind IN ('already-there','source-removed') AND c.state!='failed')), "
    "left_behind, undone_ns FROM runs";

// NotYet has no code, so MarkChanges binds no text for it.
const char* UndoCode(UndoState state) {
    switch (state) {
        case UndoState::NotYet: return nullptr;
        case UndoState::Undoing: return "undoing";
        case UndoState::Undone: return "undone";
        case UndoState::Kept: return "kept";
    }
    return nullptr;
}

// Any code not listed here, including an empty one, reads back as NotYet.
UndoState UndoFromCode(const std::string& code) {
    if (code == "undoing") return UndoState::Undoing;
    if (code == "undone") return UndoState::Undone;
    if (code == "kept") return UndoState::Kept;
    return UndoState::NotYet;
}

// Each file of each planned unit, with the state of its last change, if any ('begun' while
// the change may or may not have been made, 'done' once it was, 'failed' when it was not).
constexpr const char* kPlannedFiles =
    "SELECT p.run_id, p.unit, r.output, p.source, p.target, p.dated_by, p.date, "
    "(SELECT c.state FROM changes c WHERE c.run_id=p.run_id AND c.unit=p.unit AND "
    "c.source=p.source ORDER BY c.id DESC LIMIT 1), p.device, p.inode, p.size, p.last_write_ns "
    "FROM unit_plans p JOIN runs r ON r.id=p.run_id WHERE r.undo_started_ns IS NULL "
    "ORDER BY p.run_id, p.unit, p.rowid";

// A unit's files that did not arrive, when something of it was changed.
void AddUnfinished(std::vector<std::pair<UnfinishedFile, std::string>>& unit,
                   std::vector<UnfinishedFile>& files) {
    // A file counts as changed when its last change is 'begun', since that change may have been
    // made, or 'done'.
    const auto changed = [](const auto& file) { return file.second == "begun" ||
                                                       file.second == "done"; };
    // A unit with no begun or done change never started, so none of its files count as unfinished.
    if (std::none_of(unit.begin(), unit.end(), changed)) return;
    // With states {done, begun, none, failed}, the last three files are kept, and the done one is
    // dropped.
    for (auto& [file, state] : unit)
        if (state != "done") files.push_back(std::move(file));
}

}  // namespace

std::vector<UnfinishedFile> RunHistory::UnfinishedUnitFiles() {
    std::vector<UnfinishedFile> files;
    std::vector<std::pair<UnfinishedFile, std::string>> unit;  // the unit in hand, with states
    // Rows come ordered by run, so the lock is checked once per run rather than once per row.
    std::optional<std::pair<int64_t, bool>> runRunning;
    auto rows = file_->Db().Prepare(kPlannedFiles);
    while (rows->Step()) {
        UnfinishedFile file;
        file.run = rows->Int(0);
        file.unit = rows->Int(1);
        if (!runRunning || runRunning->first != file.run)
            runRunning = {file.run, RunLock::IsHeld(file_->LockPath(), file.run)};
        // A run whose lock is held is still going or being undone, so its units are not judged.
        if (runRunning->second) continue;
        // Because of the ordering, a change of run or unit means the unit in hand is complete and
        // can be judged.
        if (!unit.empty() && (unit.front().first.run != file.run ||
                              unit.front().first.unit != file.unit)) {
            AddUnfinished(unit, files);
            unit.clear();
        }
        file.outputFolder = rows->Bytes(2);
        file.file = {rows->Bytes(3), rows->Bytes(4)};
        file.datedBy = DatedByFromCode(rows->Bytes(5));
        if (!rows->IsNull(6)) file.date = FromIsoText(rows->Bytes(6));
        // A NULL device means the plan stored no key. The four stored values fill the key, and its
        // fifth member, which a plan does not store, is set to 0.
        if (!rows->IsNull(8))
            file.source = FileKey{static_cast<uint64_t>(rows->Int(8)),
                                  static_cast<uint64_t>(rows->Int(9)), rows->Int(10),
                                  rows->Int(11), 0};
        // Pairs the file with the state of its last change, or an empty text when it has none.
        unit.emplace_back(std::move(file), rows->IsNull(7) ? "" : rows->Bytes(7));
    }
    // The last unit has no following row to close it.
    if (!unit.empty()) AddUnfinished(unit, files);
    return files;
}

std::variant<std::unique_ptr<RunHistory>, HistoryError> RunHistory::Open(const std::string& path) {
    auto opened = HistoryFile::Open(path);
    if (auto* error = std::get_if<HistoryError>(&opened)) return *error;
    // The constructor is private, so the object is built with new here rather than make_unique.
    return std::unique_ptr<RunHistory>(new RunHistory(std::move(std::get<0>(opened))));
}

RunSummary RunHistory::Summary(const SqliteStatement& row) {
    RunSummary run;
    run.id = row.Int(0);
    run.startedNs = row.Int(1);
    run.endedNs = row.OptionalInt(2);
    // Any mode text other than "move" reads as Copy.
    run.mode = row.Bytes(3) == "move" ? TransferMode::Move : TransferMode::Copy;
    run.inputFolder = row.Bytes(4);
    run.outputFolder = row.Bytes(5);
    run.fileCount = static_cast<int>(row.Int(6));
    run.placed = static_cast<int>(row.Int(7));
    run.alreadyThere = static_cast<int>(row.Int(8));
    if (auto left = row.OptionalInt(9)) run.leftBehind = static_cast<int>(*left);
    run.undone = !row.IsNull(10);
    // running comes from the live lock, not from the database.
    run.running = RunLock::IsHeld(file_->LockPath(), run.id);
    return run;
}

std::vector<RunSummary> RunHistory::Runs() {
    std::vector<RunSummary> runs;
    // The order is appended after the shared column list, which ends at FROM runs.
    auto rows = file_->Db().Prepare(std::string(kRunColumns) + " ORDER BY id DESC");
    while (rows->Step()) runs.push_back(Summary(*rows));
    return runs;
}

std::optional<RunSummary> RunHistory::Run(int64_t id) {
    auto row = file_->Db().Prepare(std::string(kRunColumns) + " WHERE id=?1");
    row->Bind(1, id);
    if (!row->Step()) return std::nullopt;
    return Summary(*row);
}

std::vector<RecordedChange> RunHistory::Changes(int64_t run) {
    std::vector<RecordedChange> changes;
    auto rows = file_->Db().Prepare(
        "SELECT id, recorded_ns, kind, state, unit, source, target, size, last_write_ns, bits, "
        "device, inode, hash, target_device, target_inode, target_last_write_ns, undo, undo_reason "
        "FROM changes WHERE run_id=?1 ORDER BY id");
    rows->Bind(1, run);
    while (rows->Step()) {
        RecordedChange change;
        change.id = rows->Int(0);
        change.recordedNs = rows->Int(1);
        // An unknown kind code falls back to Placed.
        change.kind = ChangeKindFromCode(rows->Bytes(2)).value_or(ChangeKind::Placed);
        const std::string state = rows->Bytes(3);
        // 'begun' is the only unsettled state. Only 'failed' is not made, so a begun change counts
        // as made.
        change.settled = state != "begun";
        change.made = state != "failed";
        change.unit = rows->Int(4);
        change.source = rows->Bytes(5);
        change.target = rows->Bytes(6);
        change.size = rows->Int(7);
        change.lastWriteNs = rows->Int(8);
        change.bits = static_cast<uint32_t>(rows->Int(9));
        change.device = static_cast<uint64_t>(rows->Int(10));
        change.inode = static_cast<uint64_t>(rows->Int(11));
        change.hash = ContentHash::FromBytes(rows->Bytes(12));
        if (auto device = rows->OptionalInt(13)) change.targetDevice = static_cast<uint64_t>(*device);
        if (auto inode = rows->OptionalInt(14)) change.targetInode = static_cast<uint64_t>(*inode);
        change.targetLastWriteNs = rows->OptionalInt(15);
        change.undo = UndoFromCode(rows->Bytes(16));
        change.undoReason = rows->Bytes(17);
        changes.push_back(std::move(change));
    }
    return changes;
}

bool RunHistory::MatchedByLaterRun(int64_t run, const std::string& path,
                                   const struct stat& status) {
    // Matches the file by path, or by device and inode if it was renamed. Only non-failed removals
    // count, from later runs not undone whose own change undo has not marked undone.
    auto row = file_->Db().Prepare(
        "SELECT 1 FROM changes c JOIN runs r ON r.id = c.run_id WHERE c.kind='source-removed' "
        "AND (c.target=?2 OR (c.target_device=?3 AND c.target_inode=?4)) AND c.state!='failed' "
        "AND r.id > ?1 AND r.undone_ns IS NULL AND coalesce(c.undo, '') != 'undone' LIMIT 1");
    row->Bind(1, run).BindBytes(2, path);
    // Device and inode are cast to signed, the form in which the journal stores them, so equal
    // values compare equal.
    row->Bind(3, static_cast<int64_t>(status.st_dev)).Bind(4, static_cast<int64_t>(status.st_ino));
    return row->Step();
}

void RunHistory::MarkChanges(const std::vector<UndoMark>& marks) {
    // All marks go in one transaction, so a batch is kept whole or not at all.
    SqliteDatabase::Transaction write(file_->Db());
    auto mark = file_->Db().Prepare("UPDATE changes SET undo=?2, undo_reason=?3 WHERE id=?1");
    for (const UndoMark& each : marks) {
        mark->Bind(1, each.change).BindText(2, UndoCode(each.state));
        // An empty reason is stored as NULL rather than as an empty text.
        if (each.reason.empty())
            mark->BindNull(3);
        else
            mark->BindText(3, each.reason);
        mark->Run();
    }
    write.Commit();
}

void RunHistory::MarkUndoStarted(int64_t run) {
    // coalesce keeps the first start time if undo begins again. Once set, UnfinishedUnitFiles no
    // longer lists the run's planned files.
    file_->Db()
        .Prepare("UPDATE runs SET undo_started_ns=coalesce(undo_started_ns, ?2) WHERE id=?1")
        ->Bind(1, run)
        .Bind(2, NowNs())
        .Run();
}

void RunHistory::MarkRunUndone(int64_t run) {
    // A non-NULL undone_ns makes Summary report the run undone and takes its removals out of
    // MatchedByLaterRun.
    file_->Db().Prepare("UPDATE runs SET undone_ns=?2 WHERE id=?1")->Bind(1, run).Bind(2, NowNs()).Run();
}

}  // namespace sorvane
