/*
 * Undoes one recorded run from its history rows. Undo picks the run, takes its run lock so neither
 * the run itself nor another undo acts at once, and reads the run again under the lock. UndoRun
 * groups the file changes into units, newest first, between recreating removed folders and
 * removing created ones. For each unit, Decide and its helpers look at the files now and choose
 * one Step per change. UndoUnit marks the chosen actions Undoing, Carry performs them, and each
 * outcome is written back as Undone or Kept, so a killed undo, run again, resumes.
 */
#include "engine/RunUndo.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "engine/FileKey.h"
#include "engine/RunLock.h"
#include "engine/SqliteDatabase.h"
#include "engine/UndoFileOps.h"
#include "platform/PathText.h"

namespace sorvane {
namespace {

using Action = RunUndo::Step::Action;

using Step = RunUndo::Step;

UndoReport Report(UndoStatus status, int64_t run) {
    UndoReport report;
    report.status = status;
    report.runId = run;
    return report;
}

// A Step that leaves the change alone; Keep and Act build on it and then set the action.
Step Nothing(const RecordedChange& change) {
    Step step;
    step.change = &change;
    return step;
}

Step Keep(const RecordedChange& change, KeptReason reason, const std::string& path) {
    Step step = Nothing(change);
    step.action = Action::Keep;
    step.reason = reason;
    step.keptPath = path;
    return step;
}

Step Act(Action action, const RecordedChange& change, const std::string& from,
         const struct stat& fromStatus) {
    Step step = Nothing(change);
    step.action = action;
    step.from = from;
    step.fromStatus = fromStatus;
    return step;
}

// Every reason, searched in this order by KeptReasonFromCode. A reason missing here could be
// written by KeptReasonCode but never read back.
constexpr KeptReason kAllReasons[] = {
    KeptReason::Changed,      KeptReason::SourceGone,      KeptReason::SourceChanged,
    KeptReason::SourcePathTaken, KeptReason::LinkInTheWay, KeptReason::MatchOfLaterRun,
    KeptReason::MatchGone,    KeptReason::FileGone,        KeptReason::UnitKept,
    KeptReason::Failed};

// The three kinds about a file. The two folder kinds are undone apart, by UndoFolders.
bool IsFileChange(const RecordedChange& change) {
    return change.kind == ChangeKind::Placed || change.kind == ChangeKind::AlreadyThere ||
           change.kind == ChangeKind::SourceRemoved;
}

// Undoing rows are not finished, so a killed undo takes them up again.
bool Finished(const RecordedChange& change) {
    return change.undo == UndoState::Undone || change.undo == UndoState::Kept;
}

// Whether the file now at a path still has the size and last-write time the run recorded.
bool Unchanged(const struct stat& status, const RecordedChange& change) {
    return status.st_size == change.size && Nanoseconds(status.st_mtim) == change.lastWriteNs;
}

// Same device and inode: the same file, whatever its name now.
bool IsFile(const struct stat& status, uint64_t device, uint64_t inode) {
    return static_cast<uint64_t>(status.st_dev) == device &&
           static_cast<uint64_t>(status.st_ino) == inode;
}

// The file the run itself placed at the target: by the identity settled after the change, or,
// for a change the run did not live to settle, by a status changed after the row was written.
bool PlacedByRun(const struct stat& target, const RecordedChange& change) {
    if (change.targetInode) return IsFile(target, *change.targetDevice, *change.targetInode);
    // Example: a row written at 1000 ns and a target whose status changed at 1200 ns counts as
    // placed by the run, while one last changed at 900 ns stood there before. A settled change
    // without a target identity never counts.
    return !change.settled && Nanoseconds(target.st_ctim) >= change.recordedNs;
}

// The path a kept file is named by.
std::string KeptPathOf(const RecordedChange& change, KeptReason reason) {
    // For SourcePathTaken the report names the source path, where the other file stands; every
    // other reason names the target.
    return reason == KeptReason::SourcePathTaken ? change.source : change.target;
}

}  // namespace

// These codes are stored in history rows, and a stopped undo's rows are read back through
// KeptReasonFromCode.
const char* KeptReasonCode(KeptReason reason) {
    switch (reason) {
        case KeptReason::Changed: return "changed";
        case KeptReason::SourceGone: return "source-gone";
        case KeptReason::SourceChanged: return "source-changed";
        case KeptReason::SourcePathTaken: return "source-path-taken";
        case KeptReason::LinkInTheWay: return "link-in-the-way";
        case KeptReason::MatchOfLaterRun: return "match-of-later-run";
        case KeptReason::MatchGone: return "match-gone";
        case KeptReason::FileGone: return "file-gone";
        case KeptReason::UnitKept: return "unit-kept";
        case KeptReason::Failed: return "failed";
    }
    return "";
}

// A linear search over kAllReasons. An unknown code gives nothing, which UndoRun reports as
// Failed.
std::optional<KeptReason> KeptReasonFromCode(std::string_view code) {
    for (KeptReason reason : kAllReasons)
        if (code == KeptReasonCode(reason)) return reason;
    return std::nullopt;
}

RunUndo::RunUndo(RunHistory& history, UndoFileOps& files, JobReporter& reporter)
    : history_(history), files_(files), reporter_(reporter) {}

UndoReport RunUndo::Undo(std::optional<int64_t> runId) {
    try {
        std::optional<RunSummary> run;
        if (runId) {
            run = history_.Run(*runId);
            if (!run) return Report(UndoStatus::NoSuchRun, *runId);
        } else {
            // Without a number, the first run of history_.Runs() not yet undone is taken.
            for (const RunSummary& each : history_.Runs())
                if (!each.undone) {
                    run = each;
                    break;
                }
            if (!run) return Report(UndoStatus::NothingToUndo, 0);
        }
        if (run->undone) return Report(UndoStatus::AlreadyUndone, run->id);
        // The lock is held by the executing run's journal or by another undo. While either holds
        // it, TryTake fails and the run is reported as still running.
        std::optional<RunLock> lock = RunLock::TryTake(history_.File().LockPath(), run->id);
        if (!lock) return Report(UndoStatus::StillRunning, run->id);
        // Another undo may have finished it before the lock was ours.
        run = history_.Run(run->id);
        if (!run || run->undone) return Report(UndoStatus::AlreadyUndone, runId.value_or(0));
        return UndoRun(*run);
    } catch (const SqliteError&) {
        return Report(UndoStatus::HistoryUnreadable, runId.value_or(0));
    }
}

UndoReport RunUndo::UndoRun(const RunSummary& run) {
    UndoReport report;
    report.runId = run.id;
    files_.EnterRun(run.inputFolder, run.outputFolder);
    history_.MarkUndoStarted(run.id);
    const std::vector<RecordedChange> changes = history_.Changes(run.id);

    // Last change first, by units: a source removed because an earlier file of the run held
    // its bytes comes back from that file before that file goes back itself.
    std::vector<std::vector<const RecordedChange*>> units;
    std::map<int64_t, size_t> unitIndex;
    for (auto each = changes.rbegin(); each != changes.rend(); ++each) {
        const RecordedChange& change = *each;
        if (!IsFileChange(change)) continue;
        // Files kept by a stopped undo are reported again with their stored reason, but not tried
        // again.
        if (change.undo == UndoState::Kept) {  // by an undo that was stopped part-way
            KeptReason reason = KeptReasonFromCode(change.undoReason).value_or(KeptReason::Failed);
            report.kept.push_back({KeptPathOf(change, reason), reason});
            continue;
        }
        if (Finished(change)) continue;
        // The first change met of a unit fixes its place, so units run by their latest change,
        // each newest first. Example: changes of units A, B, A in that order give units [A3, A1]
        // and then [B2].
        auto [at, added] = unitIndex.emplace(change.unit, units.size());
        if (added) units.emplace_back();
        units[at->second].push_back(&change);
        ++total_;
    }
    // total_ counts the file changes still to undo, and the reporter's range is set from it.
    reporter_.ShowRange(total_);

    // Removed folders come back before any file returns into them, and created folders go only
    // after the files have left them.
    RecreateRemovedFolders(changes);
    for (const auto& unit : units) UndoUnit(run, unit, report);
    RemoveCreatedFolders(changes);

    // Marked undone even when files were kept, so a later Undo of this run reports AlreadyUndone.
    history_.MarkRunUndone(run.id);
    report.status = report.kept.empty() ? UndoStatus::Undone : UndoStatus::SomethingKept;
    return report;
}

void RunUndo::UndoUnit(const RunSummary& run, const std::vector<const RecordedChange*>& unit,
                       UndoReport& report) {
    std::vector<Step> steps;
    // Every step of the unit is decided before any is carried out, so the unit rule below sees all
    // of them.
    for (const RecordedChange* change : unit) steps.push_back(Decide(run, *change));
    // A moved unit comes back whole: while any of its files must stay, all of them stay.
    const bool blocked = run.mode == TransferMode::Move &&
                         std::any_of(steps.begin(), steps.end(),
                                     [](const Step& step) { return step.action == Action::Keep; });
    std::vector<RunHistory::UndoMark> undoing;
    for (Step& step : steps) {
        // Only MoveBack and CopyBack become UnitKept, named by the output file they would have
        // taken back. Remove and FixAttributes steps still go ahead.
        if (blocked && (step.action == Action::MoveBack || step.action == Action::CopyBack)) {
            step.action = Action::Keep;
            step.reason = KeptReason::UnitKept;
            step.keptPath = step.from;
        }
        // The rows to act on are marked Undoing in one batch before any file is touched.
        // DecideRemovedSource reads that mark on a rerun.
        if (step.action != Action::Nothing && step.action != Action::Keep)
            undoing.push_back({step.change->id, UndoState::Undoing, {}});
    }
    if (!undoing.empty()) history_.MarkChanges(undoing);

    std::vector<RunHistory::UndoMark> ends;
    // Every step, Nothing included, ends Kept with its reason or Undone. The unit's ends are
    // written together after all its steps.
    for (Step& step : steps) {
        Carry(step, report);
        if (step.action == Action::Keep)
            ends.push_back({step.change->id, UndoState::Kept, KeptReasonCode(step.reason)});
        else
            ends.push_back({step.change->id, UndoState::Undone, {}});
        reporter_.ShowProgress(++done_, total_);
    }
    history_.MarkChanges(ends);
}

RunUndo::Step RunUndo::Decide(const RunSummary& run, const RecordedChange& change) {
    // An AlreadyThere change of a copy placed nothing, and a change settled as not made changed
    // nothing; neither has anything to undo.
    if (change.kind == ChangeKind::AlreadyThere || (change.settled && !change.made))
        return Nothing(change);
    // A source removed because its bytes were already at the target comes back from that target,
    // in either mode.
    if (change.kind == ChangeKind::SourceRemoved) {
        struct stat match;
        const bool hasMatch = files_.Look(change.target, match);
        return DecideRemovedSource(change, change.target, hasMatch ? &match : nullptr);
    }
    return run.mode == TransferMode::Copy ? DecideCopy(run, change) : DecideMove(run, change);
}

RunUndo::Step RunUndo::DecideCopy(const RunSummary& run, const RecordedChange& change) {
    auto keep = [&](KeptReason reason) { return Keep(change, reason, change.target); };
    struct stat target;
    // With no target, there is nothing to remove. A target the run did not place is left alone
    // without a report.
    if (!files_.Look(change.target, target)) return Nothing(change);
    if (!S_ISREG(target.st_mode)) return keep(KeptReason::LinkInTheWay);
    if (!PlacedByRun(target, change)) return Nothing(change);
    if (!Unchanged(target, change)) return keep(KeptReason::Changed);
    // A file a later run matched against stays, since that run removed a source relying on it.
    if (history_.MatchedByLaterRun(run.id, change.target, target))
        return keep(KeptReason::MatchOfLaterRun);
    // The copy goes only while the source still holds the same bytes. An unreadable source leaves
    // the copy as possibly the only one.
    switch (files_.Compare(change.source, change.target)) {
        case ContentMatch::Same: return Act(Action::Remove, change, change.target, target);
        case ContentMatch::Different: return keep(KeptReason::SourceChanged);
        case ContentMatch::Unreadable: break;
    }
    return keep(KeptReason::SourceGone);
}

RunUndo::Step RunUndo::DecideMove(const RunSummary& run, const RecordedChange& change) {
    auto keep = [&](KeptReason reason, const std::string& path) {
        return Keep(change, reason, path);
    };
    struct stat target, source;
    const bool hasTarget = files_.Look(change.target, target);
    const bool hasSource = files_.Look(change.source, source);
    // With no target and a source still there, the move never reached the target. With neither
    // there, the file is gone.
    if (!hasTarget)
        return hasSource ? Nothing(change) : keep(KeptReason::FileGone, change.target);
    if (!S_ISREG(target.st_mode)) return keep(KeptReason::LinkInTheWay, change.target);
    // A rename keeps the source's inode; otherwise PlacedByRun decides whether the run put the
    // file there.
    const bool moved = IsFile(target, change.device, change.inode) || PlacedByRun(target, change);
    if (!moved) {
        if (hasSource) return Nothing(change);  // the move never happened
        // The run died between finding the target's bytes already there and settling that it
        // removed the source: the file at the target is the match, not the run's.
        if (change.settled) return keep(KeptReason::Changed, change.target);
        return DecideRemovedSource(change, change.target, &target);
    }
    if (!Unchanged(target, change)) return keep(KeptReason::Changed, change.target);
    if (hasSource) {
        // Back already (an undo or a move across file systems stopped between copy and
        // removal): the second copy goes. Only a file of the source's bytes, never a link.
        if (S_ISREG(source.st_mode) &&
            files_.Compare(change.source, change.target) == ContentMatch::Same) {
            // The extra copy stays without a report while a later run relies on it.
            if (history_.MatchedByLaterRun(run.id, change.target, target))
                return Nothing(change);
            return Act(Action::Remove, change, change.target, target);
        }
        return keep(KeptReason::SourcePathTaken, change.source);
    }
    // With the source gone, the file moves back. If a later run matched against it, it is copied
    // instead, so it stays where that run found it.
    Step step = Act(Action::MoveBack, change, change.target, target);
    if (history_.MatchedByLaterRun(run.id, change.target, target)) {
        step.action = Action::CopyBack;  // the later run needs the file where it is
        step.keepsFrom = true;
    }
    return step;
}

// Whether the file at the source's path holds the bytes the run found already there: compared
// with the match, or, where the match is gone (an undo killed after it put the match itself
// back), by the hash the journal keeps of those bytes.
bool RunUndo::HoldsMatchedBytes(const RecordedChange& change, const std::string& match) {
    const ContentMatch compared = files_.Compare(change.source, match);
    // The hash is used only when the match path no longer exists and a hash was recorded. A match
    // that exists but cannot be read counts as not holding.
    if (compared != ContentMatch::Unreadable) return compared == ContentMatch::Same;
    struct stat matchStatus;
    return !files_.Look(match, matchStatus) && change.hash &&
           files_.Hash(change.source) == change.hash;
}

RunUndo::Step RunUndo::DecideRemovedSource(const RecordedChange& change, const std::string& match,
                                           const struct stat* found) {
    auto keep = [&](KeptReason reason, const std::string& path) {
        return Keep(change, reason, path);
    };
    struct stat source;
    if (files_.Look(change.source, source)) {
        if (!S_ISREG(source.st_mode)) return keep(KeptReason::LinkInTheWay, change.source);
        // The recorded source file itself is still there, so its removal never happened.
        if (IsFile(source, change.device, change.inode)) return Nothing(change);
        // A file with the matched bytes was put back by an earlier undo. A row still Undoing gets
        // its time and bits set again, since a CopyBack cut short may not have set them.
        if (HoldsMatchedBytes(change, match))
            return change.undo == UndoState::Undoing
                       ? Act(Action::FixAttributes, change, change.source, source)
                       : Nothing(change);
        return keep(KeptReason::SourcePathTaken, change.source);
    }
    if (!found) return keep(KeptReason::MatchGone, match);
    const struct stat& matchStatus = *found;
    if (!S_ISREG(matchStatus.st_mode)) return keep(KeptReason::LinkInTheWay, match);
    // The match must still be the file settled: the same size, and, where recorded, the same
    // device, inode and last-write time. A recorded hash must also agree.
    const bool sameMatch =
        matchStatus.st_size == change.size &&
        (!change.targetInode || IsFile(matchStatus, *change.targetDevice, *change.targetInode)) &&
        (!change.targetLastWriteNs || Nanoseconds(matchStatus.st_mtim) == *change.targetLastWriteNs);
    if (!sameMatch || (change.hash && files_.Hash(match) != change.hash))
        return keep(KeptReason::MatchGone, match);
    // The source is copied back from the match, which stays where it is.
    return Act(Action::CopyBack, change, match, matchStatus);
}

// Performs the step and turns any failure into Keep, so the mark UndoUnit writes follows what
// actually happened.
void RunUndo::Carry(Step& step, UndoReport& report) {
    const RecordedChange& change = *step.change;
    auto fail = [&](KeptReason reason, const std::string& path) {
        step.action = Action::Keep;
        step.reason = reason;
        step.keptPath = path;
    };
    switch (step.action) {
        case Action::Nothing: break;
        case Action::Keep: break;
        case Action::Remove:
            reporter_.ShowPaths(change.source, step.from);
            if (files_.RemoveFile(step.from, step.fromStatus))
                ++report.restored;
            else
                fail(KeptReason::Failed, step.from);
            break;
        case Action::FixAttributes:
            if (files_.SetTimeAndBits(change.source, change.lastWriteNs, change.bits))
                ++report.restored;
            else
                fail(KeptReason::Failed, change.source);
            break;
        case Action::MoveBack:
        case Action::CopyBack: {
            reporter_.ShowPaths(change.source, step.from);
            files_.MakeFolder(FolderOf(change.source), 0777);
            const TransferResult result =
                step.action == Action::MoveBack
                    ? files_.MoveBack(step.from, change.source)
                    : files_.CopyBack(step.from, change.source, change.lastWriteNs, change.bits);
            // A file standing at the source path is reported as SourcePathTaken at the source. Any
            // other failure is reported as Failed at the output file.
            if (result.outcome == TransferOutcome::TargetTaken)
                fail(KeptReason::SourcePathTaken, change.source);
            else if (!result.Done())
                fail(KeptReason::Failed, step.from);
            else {
                ++report.restored;
                // The source is restored, and the output file left for the later run is also named
                // as kept.
                if (step.keepsFrom) report.kept.push_back({step.from, KeptReason::MatchOfLaterRun});
            }
            break;
        }
    }
    // Decided keeps and failed actions alike reach the report here.
    if (step.action == Action::Keep) report.kept.push_back({step.keptPath, step.reason});
}

void RunUndo::RecreateRemovedFolders(const std::vector<RecordedChange>& changes) {
    // Parents first.
    UndoFolders(changes, ChangeKind::FolderRemoved, true, [this](const RecordedChange& folder) {
        // A folder recorded with bits 0 is made with 0777.
        files_.MakeFolder(folder.source, folder.bits ? folder.bits : 0777);
    });
}

void RunUndo::RemoveCreatedFolders(const std::vector<RecordedChange>& changes) {
    // Children first; a folder that still holds anything stays.
    UndoFolders(changes, ChangeKind::FolderCreated, false, [this](const RecordedChange& folder) {
        files_.RemoveEmptyFolder(folder.source);
    });
}

void RunUndo::UndoFolders(const std::vector<RecordedChange>& changes, ChangeKind kind,
                          bool parentsFirst,
                          const std::function<void(const RecordedChange&)>& undo) {
    std::vector<const RecordedChange*> folders;
    // Undone rows are skipped, so a rerun does not repeat folders already handled.
    for (const RecordedChange& change : changes)
        if (change.kind == kind && !Finished(change)) folders.push_back(&change);
    // A parent's path is shorter than any of its children's.
    std::sort(folders.begin(), folders.end(), [parentsFirst](const auto* a, const auto* b) {
        // Example: "/a" (2 characters) comes before "/a/b" (4) when parents go first. Paths of
        // equal length cannot contain each other, so their order does not matter.
        return parentsFirst ? a->source.size() < b->source.size()
                            : a->source.size() > b->source.size();
    });
    std::vector<RunHistory::UndoMark> marks;
    for (const RecordedChange* folder : folders) {
        undo(*folder);
        // A folder is marked Undone whatever undo did, since the callbacks report no outcome. The
        // marks are written in one batch.
        marks.push_back({folder->id, UndoState::Undone, {}});
    }
    if (!marks.empty()) history_.MarkChanges(marks);
}

}  // namespace sorvane
