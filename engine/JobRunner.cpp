#include "engine/JobRunner.h"

#include "engine/EmptyFolders.h"
#include "engine/FileName.h"
#include "engine/Formatted.h"
#include "engine/InputScan.h"
#include "engine/RenameRuleChain.h"
#include "platform/FolderOps.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsSnapshot.h"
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

FileDating DatingFromStore(const SettingsSnapshot& settings) {
    const NameDates nameDates = ReadSettingNumber(settings, setting::kDateFromName) != 0
                                    ? NameDates::Used
                                    : NameDates::Ignored;
    // A signed value: the same four bytes, read as two's complement.
    const auto minutes =
        static_cast<int32_t>(ReadSettingNumber(settings, setting::kClockShiftMinutes));
    return FileDating(nameDates,
                      ClockShift(minutes, ReadSettingText(settings, setting::kClockShiftModel)),
                      DatesInNames(ReadSettingText(settings, setting::kNameDatePattern)));
}

ArrangeJob::Collisions CollisionsFromStore(const SettingsSnapshot& settings) {
    return ReadSettingNumber(settings, setting::kNumberCollisions) != 0
               ? ArrangeJob::Collisions::Numbered
               : ArrangeJob::Collisions::LeftBehind;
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
    units_ = scan.Units();
    if (scan.IgnorePatternGaveUp())
        reporter_.ShowMessage(IgnorePatternGaveUpMessage(ignorePattern));
    files_->shrink_to_fit();  // kept for the whole run
    fileCount_ = files_->size();
    if (files_->empty()) {
        if (owner == MessageOwner::RunWindow) reporter_.ShowMessage(kNoFilesMessage);
        return LoadResult::NoFiles;
    }

    SetUpJob(outputFolder, folderRule, nameFlags);
    return LoadResult::Loaded;
}

void JobRunner::SetUpJob(const std::string& outputFolder, uint32_t folderRule, uint32_t nameFlags) {
    job_ = std::make_unique<ArrangeJob>(outputFolder, folderRule, nameFlags);
    const SettingsSnapshot settings = SettingsStore().Snapshot();
    job_->SetDating(DatingFromStore(settings));
    job_->SetCollisions(CollisionsFromStore(settings));
    if (nameFlags & ArrangeJob::kApplyRenameRules) {
        for (const ValueRow& row : rule_list::Read()) job_->AddRule(row.pattern, row.replacement);
        std::string invalidRules = job_->InvalidRulesMessage();
        if (!invalidRules.empty()) reporter_.ShowMessage(invalidRules);
    }
    facts_ = std::make_unique<FactsSource>(*files_);
}

std::optional<std::vector<PlanEntry>> JobRunner::PlanUnit(const FileUnit& unit, PlanMode mode) {
    std::vector<FileFacts> facts;
    facts.reserve(unit.FileCount());
    for (size_t i = 0; i < unit.FileCount(); ++i) {
        std::optional<FileFacts> next = facts_->Next();
        if (!next) return std::nullopt;  // stopped
        facts.push_back(std::move(*next));
    }
    std::vector<std::string> targets = job_->PlanUnit(facts, unit.memberCount, mode);
    ReportGaveUpRules();
    std::vector<PlanEntry> rows;
    rows.reserve(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        if (mode == PlanMode::Execute && !targets[i].empty())
            reporter_.ShowPaths(facts[i].path, targets[i]);
        rows.push_back({std::move(facts[i].path), std::move(targets[i])});
    }
    return rows;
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
    facts_.reset();
    job_.reset();
    return plan;
}

bool JobRunner::BuildPreview(PreviewPlan& plan) {
    const size_t fileCount = files_->size();
    plan.rows = PlanTable(files_);
    plan.rows.reserve(fileCount);  // no doubling: a large tree's rows are much of its memory
    if (job_) facts_ = std::make_unique<FactsSource>(*files_, readAhead_, stopRequested_);
    for (size_t index = 0; index < fileCount;) {
        if (stopRequested_) return false;
        const FileUnit unit = units_.UnitAt(index);
        std::optional<std::vector<PlanEntry>> rows = PlanUnit(unit, PlanMode::PlanOnly);
        if (!rows || job_->ErrorCode() != 0) return false;
        for (size_t i = 0; i < rows->size(); ++i)
            if (!(*rows)[i].targetPath.empty()) plan.rows.Add(index + i, (*rows)[i].targetPath);
        std::erase_if(*rows, [](const PlanEntry& row) { return row.targetPath.empty(); });
        CountTargetsOnDisk(*rows, plan);
        index += unit.FileCount();
        reporter_.ReportPlanned(static_cast<int>(fileCount), static_cast<int>(index));
    }
    if (job_) plan.collisionCount += job_->CollisionCount();
    plan.complete = true;
    return true;
}

// A unit that meets another file counts once; the files already there with the same bytes each.
void JobRunner::CountTargetsOnDisk(std::span<const PlanEntry> unitRows, PreviewPlan& plan) {
    int alreadyThere = 0;
    bool collides = false;
    for (const PlanEntry& row : unitRows) {
        if (job_->TargetCount(row.targetPath) > 1) {
            if (job_->SharesTargetWithSameBytes(row)) {
                ++alreadyThere;
                continue;
            }
            return;  // planned before in this job: the job counted the unit's collision
        }
        switch (targetsOnDisk_.Look(row.sourcePath, row.targetPath)) {
            case TargetOnDisk::Free: break;
            case TargetOnDisk::SameContent: ++alreadyThere; break;
            case TargetOnDisk::OtherContent: collides = true; break;
        }
    }
    if (collides)
        ++plan.collisionCount;
    else
        plan.alreadyThereCount += alreadyThere;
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
    const FileUnit unit = units_.UnitAt(nextIndex_);
    // An executing run's facts are read in turn and never stop: there is always a plan.
    const std::vector<PlanEntry> rows = PlanUnit(unit, PlanMode::Execute).value();
    if (job_->ErrorCode() == kErrorAccessDenied) {
        reporter_.ShowMessage(kRefusedMessage);
        return StepResult::Refused;
    }
    currentUnitFiles_ = unit.FileCount();
    // A file that could not be read for its date is not planned, so it stays behind; so does
    // a sidecar of such a file.
    for (const PlanEntry& row : rows)
        if (row.targetPath.empty()) currentOutcomes_.push_back(TransferOutcome::SourceUnreadable);
    return StepResult::FileDone;
}

void JobRunner::TransferPlannedFile() {
    if (!job_ || job_->CurrentUnit().empty()) return;
    for (const TransferResult& result : job_->TransferCurrent(mode_))
        currentOutcomes_.push_back(result.outcome);
}

void JobRunner::FinishFile() {
    for (TransferOutcome outcome : currentOutcomes_) leftBehind_.Count(outcome);
    currentOutcomes_.clear();
    nextIndex_ += currentUnitFiles_;
    currentUnitFiles_ = 0;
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
