#include "engine/JobRunner.h"

#include "engine/EmptyFolders.h"
#include "engine/FileName.h"
#include "engine/Formatted.h"
#include "engine/InputScan.h"
#include "engine/ReadAhead.h"
#include "engine/RenameRuleChain.h"
#include "platform/FolderOps.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {
namespace {

uint32_t NameFlagsFromStore(const SettingsStore& store) {
    uint32_t flags = 0;
    if (ReadSettingNumber(store, setting::kAddWeekday)) flags |= ArrangeJob::kAddWeekday;
    if (ReadSettingNumber(store, setting::kApplyAdvancedOption)) {
        flags |= ArrangeJob::kApplyRenameRules;
        return flags;  // the simple options are not even read
    }
    if (ReadSettingNumber(store, setting::kAddFocalLengthToName))
        flags |= ArrangeJob::kAddFocalLength;
    if (ReadSettingNumber(store, setting::kAddApertureToName)) flags |= ArrangeJob::kAddAperture;
    if (ReadSettingNumber(store, setting::kAddShootTime)) flags |= ArrangeJob::kAddShootTime;
    return flags;
}

// The facts of a file read on any thread: each thread keeps a reader of its own, with its buffer.
FileFacts ReadFactsOnThisThread(const std::string& path) {
    thread_local FileFactsReader reader;
    return reader.Read(path);
}

}  // namespace

std::string CompletionLine(int fileCount) {
    return Formatted("모든 작업(총 %d건)이 완료되었습니다.", fileCount);
}

std::string ScanningLine(int filesFound) {
    return Formatted("파일을 찾는 중입니다 (%d개 찾음)", filesFound);
}

JobRunner::JobRunner(TransferMode mode, JobReporter& reporter) : mode_(mode), reporter_(reporter) {}

JobRunner::~JobRunner() = default;

LoadResult JobRunner::LoadJob(MessageOwner owner) {
    SettingsStore store;
    std::string inputFolder =
        WithoutTrailingSlashes(ReadSettingText(store, setting::kInputDirectory));
    std::string outputFolder =
        WithoutTrailingSlashes(ReadSettingText(store, setting::kOutputDirectory));
    if (inputFolder.empty() || outputFolder.empty()) {
        reporter_.ShowMessage(kNoFoldersMessage);
        return LoadResult::NoFolders;
    }
    uint32_t nameFlags = NameFlagsFromStore(store);
    uint32_t folderRule = ReadSettingNumber(store, setting::kFolderCreateOption);

    InputScan scan(reporter_, stopRequested_);
    const std::string ignorePattern = ReadSettingText(store, setting::kIgnoreDirectory);
    if (!scan.IgnorePatternValid())
        reporter_.ShowMessage(InvalidIgnorePatternMessage(ignorePattern));
    scan.ScanFolder(inputFolder, *files_);
    if (scan.IgnorePatternGaveUp())
        reporter_.ShowMessage(IgnorePatternGaveUpMessage(ignorePattern));
    files_->shrink_to_fit();  // kept for the whole run
    fileCount_ = files_->size();
    if (files_->empty()) {
        if (owner == MessageOwner::RunWindow) reporter_.ShowMessage(kNoFilesMessage);
        return LoadResult::NoFiles;
    }

    job_ = std::make_unique<ArrangeJob>(outputFolder, folderRule, nameFlags);
    if (nameFlags & ArrangeJob::kApplyRenameRules) {
        for (const ValueRow& row : rule_list::Read()) job_->AddRule(row.pattern, row.replacement);
        std::string invalidRules = job_->InvalidRulesMessage();
        if (!invalidRules.empty()) reporter_.ShowMessage(invalidRules);
    }
    return LoadResult::Loaded;
}

std::string JobRunner::PlanFacts(const FileFacts& facts, PlanMode mode, uint32_t& error) {
    if (!job_) return {};
    std::string target = job_->Plan(facts, mode);
    ReportGaveUpRules();
    if (target.empty())
        error = job_->ErrorCode();
    else if (mode == PlanMode::Execute)
        reporter_.ShowPaths(facts.path, target);
    return target;
}

void JobRunner::ReportGaveUpRules() {
    for (const std::string& pattern : job_->TakeNewGaveUpPatterns())
        reporter_.ShowMessage(RuleGaveUpMessage(pattern));
}

PreviewPlan JobRunner::PlanPreview() {
    PreviewPlan plan;
    plan.loaded = LoadJob(MessageOwner::Other);
    BuildPreview(plan);
    // A preview keeps only its plan. The job's counters of a large tree take a while to free:
    // here, on the thread that planned, not on the window's thread when the window closes.
    job_.reset();
    return plan;
}

bool JobRunner::BuildPreview(PreviewPlan& plan) {
    const PathList& files = *files_;
    int fileCount = static_cast<int>(files.size());
    int planned = 0;
    plan.rows = PlanTable(files_);
    plan.rows.reserve(files.size());  // no doubling: a large tree's rows are much of its memory
    // Nothing is changed on disk while a preview plans, so the facts read ahead are those the
    // planner would read in its turn.
    ReadAhead<FileFacts> facts(
        files.size(), [&files](size_t index) { return ReadFactsOnThisThread(files[index]); },
        readAhead_, stopRequested_);
    for (size_t index = 0; index < files.size(); ++index) {
        std::optional<FileFacts> fileFacts = facts.Take();
        if (!fileFacts) return false;  // stopped
        uint32_t error = 0;
        std::string target = PlanFacts(*fileFacts, PlanMode::PlanOnly, error);
        if (error != 0) return false;
        if (!target.empty()) {
            plan.rows.Add(index, target);
            CountTargetOnDisk(fileFacts->path, target, plan);
        }
        reporter_.ReportPlanned(fileCount, ++planned);
    }
    if (job_) plan.collisionCount += job_->CollisionCount();
    plan.complete = true;
    return true;
}

void JobRunner::CountTargetOnDisk(const std::string& source, const std::string& target,
                                  PreviewPlan& plan) {
    // A target planned before in this job is a collision already.
    if (job_->TargetCount(target) > 1) return;
    switch (targetsOnDisk_.Look(source, target)) {
        case TargetOnDisk::Free: return;
        case TargetOnDisk::SameContent: ++plan.alreadyThereCount; return;
        case TargetOnDisk::OtherContent: ++plan.collisionCount; return;
    }
}

LoadResult JobRunner::StartRun() {
    LoadResult result = LoadJob(MessageOwner::RunWindow);
    reporter_.ShowRange(static_cast<int>(fileCount_));
    return result;
}

JobRunner::StepResult JobRunner::RunNextFile() {
    StepResult result = PlanNextFile();
    if (result != StepResult::FileDone) return result;
    TransferPlannedFile();
    FinishFile();
    return result;
}

JobRunner::StepResult JobRunner::PlanNextFile() {
    if (nextIndex_ >= fileCount_) {
        CompleteRun();
        return StepResult::Completed;
    }
    uint32_t error = 0;
    std::string target =
        PlanFacts(factsReader_.Read((*files_)[nextIndex_]), PlanMode::Execute, error);
    if (error == kErrorAccessDenied) {
        reporter_.ShowMessage(kRefusedMessage);
        return StepResult::Refused;
    }
    // A file that could not be read for its date is not planned, so it stays behind.
    if (target.empty()) currentOutcome_ = TransferOutcome::SourceUnreadable;
    return StepResult::FileDone;
}

void JobRunner::TransferPlannedFile() {
    if (!job_ || job_->Current().targetPath.empty()) return;
    TransferResult result = mode_ == TransferMode::Move ? job_->MoveCurrent() : job_->CopyCurrent();
    currentOutcome_ = result.outcome;
}

void JobRunner::FinishFile() {
    if (currentOutcome_) leftBehind_.Count(*currentOutcome_);
    currentOutcome_.reset();
    ++nextIndex_;
    reporter_.ShowProgress(static_cast<int>(nextIndex_), static_cast<int>(fileCount_));
}

unsigned JobRunner::TickInterval() const {
    return fileCount_ == 0 ? 0 : 500u / static_cast<unsigned>(fileCount_);
}

void JobRunner::CompleteRun() {
    // Copies are flushed to disk once, before the user is told they are done.
    if (mode_ == TransferMode::Copy && job_) SyncFileSystemOf(job_->OutputFolder());
    reporter_.ShowCompletion(CompletionLine(static_cast<int>(fileCount_)));
    if (leftBehind_.Total() > 0) reporter_.ShowLeftBehind(leftBehind_.Line(mode_));
    files_->clear();
    SettingsStore store;
    std::string inputFolder = ReadSettingText(store, setting::kInputDirectory);
    if (ReadSettingNumber(store, setting::kDeleteEmptyDirectory) && !inputFolder.empty())
        RemoveEmptyFolders(inputFolder);
}

void JobRunner::RequestStop() { stopRequested_ = true; }

}  // namespace sorvane
