#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/ArrangeJob.h"
#include "engine/CopyAhead.h"
#include "engine/FactsSource.h"
#include "engine/FileReport.h"
#include "engine/FileUnits.h"
#include "engine/HashCache.h"
#include "engine/JournalledChanges.h"
#include "engine/KnownFiles.h"
#include "engine/RunJournal.h"
#include "engine/UnitResume.h"
#include "engine/JobModes.h"
#include "engine/JobReporter.h"
#include "engine/JobSettings.h"
#include "engine/LeftBehindTally.h"
#include "engine/PreviewPlan.h"
#include "engine/ReadAhead.h"
#include "engine/SpaceCheck.h"
#include "engine/TargetsOnDisk.h"

namespace sorvane {

// Runs one arranging job from the settings it was given, or else as they are stored when it
// loads (taken once: nothing stored later reaches the job): loads and scans, plans each unit of files in
// scan order and, when executing, copies or moves it. A unit (FileUnit) is a file alone, or the
// members of a pair and the sidecars that travel with them: planned and run as one, in one
// step. The progress window drives it one unit per timer tick, the preview plans with it on a
// worker thread, and the command line runs it in a loop; what it shows goes to its reporter.
//
// Each file is handled in two steps: its facts are gathered from the file system
// (FileFactsReader: no job state), which the planner obtains only from its FactsSource in the
// order of the list; then the job plans from them, unit by unit (ArrangeJob). Both the facts and
// the bytes of the files an executing run copies are read ahead (FactsSource, CopyAhead), while
// everything a placing decides (targets, numbering, collisions) follows strictly the plan's order.
class JobRunner {
public:
    // Who owns the messages of LoadJob: the run's own window ends itself when the scan finds
    // nothing; any other owner (the preview) is told nothing about an empty scan.
    enum class MessageOwner { RunWindow, Other };
    // How one step of an executing run ended: a unit done and more to come, or the run's end
    // (every file handled; stopped by the user or by a full disk).
    enum class StepResult { FileDone, Completed, Stopped };
    // How an executing run ended, once it has.
    enum class RunEnd { Running, NotStarted, Completed, Stopped, DiskFull };

    // A job with the settings as stored when it loads.
    JobRunner(TransferMode mode, JobReporter& reporter);
    // A job with these settings (one-off values laid over the stored ones).
    JobRunner(TransferMode mode, JobReporter& reporter, JobSettings settings);
    ~JobRunner();

    // Takes the settings (unless given), scans the input folder into Files() and creates the job.
    // With SKIP_KNOWN_FILES set, the output tree is walked once for the files it holds.
    LoadResult LoadJob(MessageOwner owner);

    // How a preview reads the facts of its files ahead of planning them: at most 16 threads
    // and 128 files in flight. Measured on two processors (bench_read_ahead, bench_planning):
    // behind a share that waits 2 ms in every open, 8 threads planned 7 times as fast as
    // reading each file in its turn, 16 threads 12 times, 32 threads 21 times; 16 reach well
    // past the 8 aimed at without asking a share for more opens at once than needed. On a cold
    // disk 8 to 32 threads all planned 1.9 to 3.2 times as fast as a bare sequential read of the
    // heads. With the cache warm more threads only compete with the planner for the processors,
    // so ReadAhead starts two and adds the others only while most reads wait for the device.
    static constexpr ReadAheadShape kPreviewReadAhead{16, 128};

    // How an executing run reads the files it copies ahead of the one it places: 8 files and
    // 64 MiB. Measured on two shared processors (bench_run_copy --sweep), a copy of 2,000 photos
    // of 128 KiB from a share that waits 2 ms in every open and listing took 10.6 s reading each
    // file in its turn, 6.1 s with the facts read ahead, and with the copies read ahead too 3.1 s
    // for 2 files, 1.9 s for 4, 1.43 s for 8, and no less for 16 or 32 (1.41 s, 1.42 s). The
    // bytes bound what a run of large files holds: 7 MiB each, the rest read in the file's turn.
    // On the local disk (opens answered at once: opened ahead only) every shape ran as fast as
    // reading in turn, within the noise (0.38 to 0.43 s for 1,000 photos).
    static constexpr CopyAheadShape kRunCopyAhead{8, 64u << 20};

    // The preview: loads the job as a preview does (an empty scan is no message) and plans
    // every file without creating, copying or moving anything; the job goes once the plan is
    // made.
    PreviewPlan PlanPreview();
    // Plans every listed file into plan, one row each with its state, counting the targets that
    // are already on disk: one with the same content is already there, any other is a
    // collision. False when stopped.
    bool BuildPreview(PreviewPlan& plan);

    // The executing run. StartRun is the first timer tick: it loads the job, begins its journal
    // in the run history (without one the run does not start: NoJournal) and sets up the
    // progress. Each RunNextFile handles one unit, or does the completion step after the last.
    // The progress counts files: after a unit, by as many as it holds.
    LoadResult StartRun();
    StepResult RunNextFile();

    // RunNextFile in three parts, so a window can carry the copy or move of a large file out
    // on another thread: PlanNextFile plans the next unit (creating its folder),
    // TransferPlannedFile copies or moves its files and touches nothing but the job's current
    // plan and their outcomes, FinishFile counts them. PlanNextFile answers Completed when no
    // file was left (the completion step is done).
    StepResult PlanNextFile();
    void TransferPlannedFile();
    void FinishFile();

    // Milliseconds to wait before the next unit: 500 / N for N files, so the waits of a run add
    // up to at most half a second.
    unsigned TickInterval() const;

    // Files of the run so far that were not copied or moved (the folders of the input that could
    // not be listed are in LeftBehind(), not here: their files were never counted).
    int LeftBehindCount() const { return leftBehind_.Total(); }
    const LeftBehindTally& LeftBehind() const { return leftBehind_; }

    // The run's number in the history; 0 before it has one.
    int64_t RunId() const { return runId_; }
    // Before the first unit: what the files to be written take in the output's file system, and
    // the room there; nothing when the output's file system cannot be looked at.
    std::optional<SpaceNeed> NeedOfSpace() const;

    // How the run ended; Running until it has.
    RunEnd End() const { return end_; }
    // True when the run ended with every file in place, every folder of the input read, and its
    // copies flushed to disk: only then does it say that all was done.
    bool Succeeded() const;
    // After a run that did not reach every file: the files it never took up, which stay where
    // they are (Stopped), from Files()[NextIndex()] to the end.
    size_t UnreachedCount() const { return end_ == RunEnd::Running ? 0 : fileCount_ - nextIndex_; }

    // The files of the job in planning order: what the scan listed, each unit's files together.
    const PathList& Files() const { return *files_; }
    size_t NextIndex() const { return nextIndex_; }
    TransferMode Mode() const { return mode_; }
    ArrangeJob* Job() const { return job_.get(); }

    // How BuildPreview and an executing run read the facts ahead (kPreviewReadAhead unless set),
    // and how a run reads the files it copies ahead (kRunCopyAhead unless set): for comparisons.
    void SetReadAhead(ReadAheadShape shape) { readAhead_ = shape; }
    void SetCopyAhead(CopyAheadShape shape) { copyAheadShape_ = shape; }

    // Scanning and planning stop at the next entry or file (the preview window closing), and an
    // executing run after the unit in hand; thread-safe.
    void RequestStop();
    bool StopRequested() const { return stopRequested_; }

    // Called at each step of each file's change in an executing run (JournalledChanges).
    void ObserveChangeSteps(std::function<void()> observer) {
        stepObserver_ = std::move(observer);
    }

private:
    void SetUpJob(const std::string& outputFolder, FolderRule folderRule, NameOptions nameOptions);
    // Takes the facts of the unit's files from the facts source and plans them: for each file
    // its source, its target (empty for a file that is not planned: Unreadable) and how it was
    // dated. Nothing when stopped.
    std::optional<std::vector<FileReport>> PlanUnit(const FileUnit& unit, PlanMode mode);
    // Marks the files of a unit whose bytes are already in the output (SKIP_KNOWN_FILES):
    // AlreadyThere, with the file they match.
    void FindKnownFiles(std::vector<FileReport>& unit, std::span<const FileFacts> facts);
    // A preview's states of a unit's planned files, by what the job planned before and what is
    // on disk; counts the unit's collision or its files already there. The unit's first file
    // is at firstIndex of the list.
    void SettlePreviewStates(std::vector<FileReport>& unit, size_t firstIndex, PreviewPlan& plan);
    void SettleFolderTrouble(std::vector<FileReport>& files, PlanMode mode);
    // A run's unit before its transfer: the files already in the output are taken out of the
    // plan, and a unit that meets the name a file already there kept is a collision.
    void SettleRunStates();
    // What was read ahead of the file of the unit in hand that entry copies or moves; nullptr
    // where nothing was.
    const SourceReadAhead* ReadAheadOf(const PlanEntry& entry);
    bool BeginJournal();
    RunCounts Counts() const;
    void ReportGaveUpRules();
    // Plans the unit's files: where an earlier run left the unit unfinished, at its targets
    // (into the same output folder) or on its date (into another one); otherwise by the rules.
    std::vector<std::string> PlanTargets(const std::vector<FileFacts>& facts, size_t memberCount,
                                         PlanMode mode);
    // Before the unit in hand changes anything: its plan into the journal, when it has several
    // files or finishes an earlier unit. After: the plans of units whole again are forgotten.
    void JournalUnitPlan(int64_t unit);
    void SettleUnitPlan(int64_t unit);
    // How the run ends before the next unit, or Running when it goes on.
    RunEnd EndDue() const;
    // Ends the run: flushes the copies, counts the files never taken up, and tells how it ended.
    void EndRun(RunEnd end);
    void TidyInput();
    std::string EndLine() const;

    // Shared with the rows of a preview, which name their sources by their place in it.
    std::shared_ptr<PathList> files_ = std::make_shared<PathList>();
    FileUnits units_;
    size_t nextIndex_ = 0;
    std::unique_ptr<ArrangeJob> job_;
    std::optional<JobSettings> settings_;  // taken once, when the job loads
    TransferMode mode_;
    JobReporter& reporter_;
    size_t fileCount_ = 0;  // N: the files listed by the scan, kept after the list is emptied
    std::atomic<bool> stopRequested_{false};
    // Made when a preview or a run begins to plan, reading ahead as readAhead_ says.
    std::unique_ptr<FactsSource> facts_;
    ReadAheadShape readAhead_ = kPreviewReadAhead;
    // An executing run's files read ahead of their copies, unless copyAheadShape_ reads none.
    std::unique_ptr<CopyAhead> copyAhead_;
    CopyAheadShape copyAheadShape_ = kRunCopyAhead;
    std::set<std::string> troubledFolders_;  // the folders a run named as not made or linked
    // The unit in hand: each of its files, with its state once known (those not planned are
    // Unreadable from the start), its size, for a file already in the output its match, and the
    // hash of its bytes where the known-file check read them.
    std::vector<FileReport> currentUnit_;
    std::vector<int64_t> currentSizes_;
    std::vector<std::optional<KnownMatch>> currentMatches_;
    std::vector<std::optional<ContentHash>> currentHashes_;
    LeftBehindTally leftBehind_;
    int unreadableFolders_ = 0;  // folders of the input the scan could not list
    int placedCount_ = 0;
    int alreadyThereCount_ = 0;

    // Files already in the output (SKIP_KNOWN_FILES), and identical files of the job itself.
    bool skipKnown_ = false;
    std::unique_ptr<HashCache> hashCache_;
    std::unique_ptr<KnownFiles> known_;
    // Targets planned for files found already in the output: no file goes there in a run, and
    // a later file planned to one is a collision in the preview and the run alike.
    std::unordered_set<std::string> knownTargets_;
    // Units earlier runs began and did not finish; the one the unit in hand finishes, if any.
    UnitResume resume_;
    std::optional<ResumedUnit> currentResumed_;
    // An executing run's journal, and the changes made through it.
    std::unique_ptr<RunJournal> journal_;
    std::unique_ptr<JournalledChanges> changes_;
    std::function<void()> stepObserver_;
    int64_t runId_ = 0;
    size_t diskFullAt_ = SIZE_MAX;  // the first file of the unit that met a full disk
    RunEnd end_ = RunEnd::Running;
    bool flushed_ = true;
};

}  // namespace sorvane
