#include "engine/JobRunner.h"

#include <cerrno>
#include <future>
#include <system_error>

#include "engine/EmptyFolders.h"
#include "engine/FileName.h"
#include "engine/FolderCheck.h"
#include "engine/InputScan.h"
#include "engine/Messages.h"
#include "engine/RenameRuleChain.h"
#include "settings/SettingNames.h"

namespace sorvane {
namespace {

NameOptions NameOptionsOf(const JobSettings& settings) {
    NameOptions options;
    if (settings.Number(setting::kAddWeekday)) options |= NameOption::AddWeekday;
    if (settings.Number(setting::kApplyAdvancedOption)) {
        options |= NameOption::ApplyRenameRules;
        return options;  // the simple options are not even read
    }
    if (settings.Number(setting::kAddFocalLengthToName)) options |= NameOption::AddFocalLength;
    if (settings.Number(setting::kAddApertureToName)) options |= NameOption::AddAperture;
    if (settings.Number(setting::kAddShootTime)) options |= NameOption::AddShootTime;
    return options;
}

FileDating DatingOf(const JobSettings& settings) {
    const NameDates nameDates =
        settings.Number(setting::kDateFromName) != 0 ? NameDates::Used : NameDates::Ignored;
    // A signed value: the same four bytes, read as two's complement.
    const auto minutes = static_cast<int32_t>(settings.Number(setting::kClockShiftMinutes));
    return FileDating(nameDates, ClockShift(minutes, settings.Text(setting::kClockShiftModel)),
                      DatesInNames(settings.Text(setting::kNameDatePattern)));
}

ArrangeJob::Collisions CollisionsOf(const JobSettings& settings) {
    return settings.Number(setting::kNumberCollisions) != 0 ? ArrangeJob::Collisions::Numbered
                                                            : ArrangeJob::Collisions::LeftBehind;
}

// Where each file of a unit stands in it.
UnitPlace PlaceInUnit(size_t fileIndex, size_t fileCount) {
    if (fileCount == 1) return UnitPlace::Alone;
    return fileIndex == 0 ? UnitPlace::Head : UnitPlace::Member;
}

}  // namespace

JobRunner::JobRunner(TransferMode mode, JobReporter& reporter) : mode_(mode), reporter_(reporter) {}

JobRunner::JobRunner(TransferMode mode, JobReporter& reporter, JobSettings settings)
    : settings_(std::move(settings)), mode_(mode), reporter_(reporter) {}

JobRunner::~JobRunner() {
    // A run stopped part-way ends its journal with what it did.
    if (journal_) journal_->End(Counts());
}

LoadResult JobRunner::LoadJob(MessageOwner owner) {
    if (!settings_) settings_ = JobSettings::FromStore();
    const JobSettings& settings = *settings_;
    std::string inputFolder = WithoutTrailingSlashes(settings.Text(setting::kInputDirectory));
    std::string outputFolder = WithoutTrailingSlashes(settings.Text(setting::kOutputDirectory));
    if (inputFolder.empty() || outputFolder.empty()) {
        reporter_.ShowMessage(messages::kNoFolders);
        return LoadResult::NoFolders;
    }
    if (const std::string problem = JobFoldersProblem(inputFolder, outputFolder);
        !problem.empty()) {
        reporter_.ShowMessage(problem);
        return LoadResult::NoFolders;
    }
    const NameOptions nameOptions = NameOptionsOf(settings);
    const FolderRule folderRule = FolderRuleOf(settings.Number(setting::kFolderCreateOption));

    InputScan scan(settings, reporter_, stopRequested_);
    resume_ = UnitResume::FromHistory();
    if (!resume_.Empty())
        scan.TakeAlso([this](const std::string& path) { return resume_.Has(path); });
    const std::string ignorePattern = settings.Text(setting::kIgnoreDirectory);
    if (!scan.IgnorePatternValid())
        reporter_.ShowMessage(messages::InvalidIgnorePattern(ignorePattern));
    scan.ScanFolder(inputFolder, *files_);
    units_ = scan.Units();
    unreadableFolders_ = static_cast<int>(scan.UnreadableFolders().size());
    leftBehind_.CountUnreadableFolders(unreadableFolders_);
    if (scan.IgnorePatternGaveUp())
        reporter_.ShowMessage(messages::IgnorePatternGaveUp(ignorePattern));
    files_->shrink_to_fit();  // kept for the whole run
    fileCount_ = files_->size();
    if (files_->empty()) {
        // A scan the user stopped found nothing yet: that is no news to tell.
        if (owner == MessageOwner::RunWindow && !stopRequested_)
            reporter_.ShowMessage(messages::kNoFiles);
        return LoadResult::NoFiles;
    }

    SetUpJob(outputFolder, folderRule, nameOptions);
    return LoadResult::Loaded;
}

void JobRunner::SetUpJob(const std::string& outputFolder, FolderRule folderRule,
                         NameOptions nameOptions) {
    job_ = std::make_unique<ArrangeJob>(outputFolder, folderRule, nameOptions);
    job_->SetDating(DatingOf(*settings_));
    job_->SetCollisions(CollisionsOf(*settings_));
    if (nameOptions.Has(NameOption::ApplyRenameRules)) {
        for (const ValueRow& row : settings_->Rules()) job_->AddRule(row.pattern, row.replacement);
        std::string invalidRules = job_->InvalidRulesMessage();
        if (!invalidRules.empty()) reporter_.ShowMessage(invalidRules);
    }

    // One walk of the output tree per job; without SKIP_KNOWN_FILES no library is looked at,
    // and only identical files of the job itself are told (kept in this process alone).
    skipKnown_ = settings_->Number(setting::kSkipKnownFiles) != 0;
    hashCache_ = std::make_unique<HashCache>(skipKnown_ ? HashCache::DefaultPath() : "");
    job_->UseHashCache(hashCache_.get());
    LibraryIndex library;
    if (skipKnown_)
        library = LibraryIndex::Walk(
            outputFolder, WithoutTrailingSlashes(settings_->Text(setting::kInputDirectory)),
            &stopRequested_);
    // Only the running user's files count, in a preview, a copy and a move alike: a move
    // removes a source that matches, and the preview plans as the run goes.
    known_ = std::make_unique<KnownFiles>(std::move(library), *hashCache_, MatchOwners::RunningUser,
                                          files_);
}

std::optional<std::vector<FileReport>> JobRunner::PlanUnit(const FileUnit& unit, PlanMode mode) {
    std::vector<FileFacts> facts;
    facts.reserve(unit.FileCount());
    for (size_t i = 0; i < unit.FileCount(); ++i) {
        std::optional<FileFacts> next = facts_->Next();
        if (!next) return std::nullopt;  // stopped
        facts.push_back(std::move(*next));
    }
    std::vector<std::string> targets = PlanTargets(facts, unit.memberCount, mode);
    ReportGaveUpRules();
    currentSizes_.clear();
    for (const FileFacts& file : facts) currentSizes_.push_back(file.size);
    const ArrangeJob::UnitDating dating =
        currentResumed_ ? ArrangeJob::UnitDating{currentResumed_->datedBy, currentResumed_->date}
                        : job_->CurrentDating();
    std::vector<FileReport> files(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        FileReport& file = files[i];
        file.source = std::move(facts[i].path);
        file.target = std::move(targets[i]);
        if (file.target.empty()) {
            // A file that could not be read for its date is not planned, so it stays behind;
            // so does a sidecar of such a file.
            file.state = FileState::Unreadable;
            file.error = facts[i].readError;
            continue;
        }
        file.datedBy = dating.datedBy;
        file.date = dating.date;
    }
    SettleFolderTrouble(files, mode);
    FindKnownFiles(files, facts);
    if (mode == PlanMode::Execute)
        for (const FileReport& file : files)
            if (file.state == FileState::Planned) reporter_.ShowPaths(file.source, file.target);
    return files;
}

std::vector<std::string> JobRunner::PlanTargets(const std::vector<FileFacts>& facts,
                                                size_t memberCount, PlanMode mode) {
    currentResumed_.reset();
    if (!resume_.Empty()) {
        std::vector<std::string> sources;
        for (const FileFacts& file : facts) sources.push_back(file.path);
        currentResumed_ = resume_.Of(sources);
        if (currentResumed_ && currentResumed_->outputFolder == job_->OutputFolder())
            return job_->PlanAtTargets(facts, currentResumed_->targets, mode);
        if (currentResumed_ && currentResumed_->date)
            return job_->PlanUnitOnDate(facts, memberCount, *currentResumed_->date, mode);
        currentResumed_.reset();  // an undated plan: the rules date the rest again
    }
    return job_->PlanUnit(facts, memberCount, mode);
}

// The unit's files that its target folder keeps from going: a link where the folder should be
// (a preview's rows keep their targets), or a folder a run could not make. The run names each
// such folder once, and goes on.
void JobRunner::SettleFolderTrouble(std::vector<FileReport>& files, PlanMode mode) {
    const ArrangeJob::FolderTrouble& trouble = job_->CurrentFolderTrouble();
    if (trouble.problem == FolderProblem::None) return;
    const bool link = trouble.problem == FolderProblem::LinkInTheWay;
    for (size_t i : trouble.files) {
        FileReport& file = files[i];
        file.state = link ? FileState::LinkInTheWay : FileState::FolderRefused;
        file.datedBy = job_->CurrentDating().datedBy;  // dated, only not placed
        file.date = job_->CurrentDating().date;
    }
    if (mode != PlanMode::Execute || !troubledFolders_.insert(trouble.where).second) return;
    reporter_.ShowFolderProblem(messages::FolderProblem(messages::FolderRole::Target, trouble.where,
                                                        link ? ELOOP : trouble.error));
}

void JobRunner::FindKnownFiles(std::vector<FileReport>& unit, std::span<const FileFacts> facts) {
    currentMatches_.assign(unit.size(), std::nullopt);
    currentHashes_.assign(unit.size(), std::nullopt);
    if (!skipKnown_) return;
    for (size_t i = 0; i < unit.size(); ++i) {
        FileReport& file = unit[i];
        if (file.state != FileState::Planned || !known_->MayMatch(currentSizes_[i])) continue;
        currentMatches_[i] =
            known_->Find(SourceFile(file.source, facts[i].link), &currentHashes_[i]);
        if (!currentMatches_[i]) continue;
        file.state = FileState::AlreadyThere;
        file.match = currentMatches_[i]->path;
    }
}

void JobRunner::ReportGaveUpRules() {
    for (const std::string& pattern : job_->TakeNewGaveUpPatterns())
        reporter_.ShowMessage(messages::RuleGaveUp(pattern));
}

PreviewPlan JobRunner::PlanPreview() {
    PreviewPlan plan;
    plan.loaded = LoadJob(MessageOwner::Other);
    BuildPreview(plan);
    // A preview keeps only its plan. The job's counters of a large tree take a while to free:
    // here, on the thread that planned, not on the window's thread when the window closes.
    facts_.reset();
    job_.reset();
    known_.reset();
    hashCache_.reset();  // writes the hashes it learnt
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
        std::optional<std::vector<FileReport>> files = PlanUnit(unit, PlanMode::PlanOnly);
        if (!files) return false;
        SettlePreviewStates(*files, index, plan);
        for (size_t i = 0; i < files->size(); ++i) {
            FileReport& file = (*files)[i];
            const size_t row = plan.rows.size();
            plan.rows.Add(index + i, file.target,
                          {file.state, file.datedBy, PlaceInUnit(i, files->size()), file.date});
            if (!file.match.empty()) plan.rows.SetState(row, file.state, std::move(file.match));
        }
        index += unit.FileCount();
        reporter_.ReportPlanned(static_cast<int>(fileCount), static_cast<int>(index));
    }
    plan.unreadableFolderCount = unreadableFolders_;
    plan.complete = true;
    return true;
}

// A unit that meets another file counts once, and all its files are collisions: the run carries
// out none of it; the files already there with the same bytes count each. A link at a name, or
// where the folder should be, keeps the whole unit back as well, and each of its files counts.
void JobRunner::SettlePreviewStates(std::vector<FileReport>& unit, size_t firstIndex,
                                    PreviewPlan& plan) {
    int alreadyThere = 0, known = 0;
    bool collides = false, linked = false;
    // What the job's planned targets hold on disk, in the order of the files that got one.
    const std::vector<TargetOnDisk> onDisk = job_->CurrentTargetsOnDisk();
    size_t planned = 0;
    for (size_t i = 0; i < unit.size(); ++i) {
        FileReport& file = unit[i];
        if (file.state == FileState::Unreadable) {
            ++plan.unreadableCount;
            continue;
        }
        const TargetOnDisk disk = planned < onDisk.size() ? onDisk[planned] : TargetOnDisk::Free;
        ++planned;
        if (file.state == FileState::LinkInTheWay) {
            linked = true;
            continue;
        }
        if (file.state == FileState::AlreadyThere) {  // its bytes are in the output already
            ++known;
            continue;
        }
        if (job_->TargetCount(file.target) > 1) {
            // Planned before in this job: a collision, unless the file that arrives there first
            // holds the same bytes, so that this one is already there once it is.
            if (!knownTargets_.contains(file.target) &&
                (job_->SharesTargetWithSameBytes({file.source, file.target}) ||
                 known_->SameAsPlannedAt(files_->Source(firstIndex + i), currentSizes_[i],
                                         file.target))) {
                file.state = FileState::AlreadyThere;
                file.match = file.target;
                ++alreadyThere;
                continue;
            }
            collides = true;
            continue;
        }
        switch (disk) {
            case TargetOnDisk::Free: break;
            case TargetOnDisk::SameContent:
                file.state = FileState::AlreadyThere;
                file.match = file.target;
                ++alreadyThere;
                break;
            case TargetOnDisk::OtherContent: collides = true; break;
            case TargetOnDisk::LinkInTheWay: linked = true; break;
        }
    }
    plan.alreadyThereCount += known;
    for (size_t i = 0; i < unit.size(); ++i) {
        FileReport& file = unit[i];
        if (!currentMatches_.empty() && currentMatches_[i]) {
            knownTargets_.insert(file.target);
            continue;
        }
        if (file.state == FileState::Unreadable) continue;
        if (linked || collides) {
            file.state = linked ? FileState::LinkInTheWay : FileState::Collision;
            file.match.clear();
            if (linked) ++plan.linkCount;
        } else if (file.state == FileState::Planned) {
            known_->AddPlanned(firstIndex + i, currentSizes_[i], file.target,
                               i < currentHashes_.size() ? currentHashes_[i] : std::nullopt);
        }
    }
    if (linked) return;
    if (collides)
        ++plan.collisionCount;
    else
        plan.alreadyThereCount += alreadyThere;
}

LoadResult JobRunner::StartRun() {
    LoadResult result = LoadJob(MessageOwner::RunWindow);
    if (result == LoadResult::Loaded && !BeginJournal()) {
        result = LoadResult::NoJournal;
        job_.reset();
        files_->clear();
        fileCount_ = 0;
    }
    if (result == LoadResult::Loaded) {
        // Facts and copies are read ahead of the run's own changes (FactsSource, CopyAhead say
        // why that is safe); the placing stays in plan order.
        facts_ = std::make_unique<FactsSource>(*files_, readAhead_);
    }
    reporter_.ShowRange(static_cast<int>(fileCount_));
    return result;
}

bool JobRunner::BeginJournal() {
    const RunStart start{mode_, WithoutTrailingSlashes(settings_->Text(setting::kInputDirectory)),
                         job_->OutputFolder(), static_cast<int>(fileCount_)};
    auto begun = RunJournal::Begin(start);
    if (auto* error = std::get_if<HistoryError>(&begun)) {
        reporter_.ShowMessage(messages::JournalRefusedLine(*error));
        return false;
    }
    journal_ = std::move(std::get<0>(begun));
    runId_ = journal_->RunId();
    changes_ = std::make_unique<JournalledChanges>(*journal_, mode_, known_->Index());
    if (stepObserver_) changes_->ObserveSteps(stepObserver_);
    job_->SetFolderRecorder([this](const std::vector<std::string>& folders) {
        return changes_->RecordFolders(folders);
    });
    return true;
}

JobRunner::StepResult JobRunner::RunNextFile() {
    // Copies are read ahead only once the run goes: it may still be refused, or the user asked,
    // after it is loaded (the room on the output's disk), and until then nothing is written.
    if (!copyAhead_ && copyAheadShape_.files > 0 && job_ && end_ == RunEnd::Running)
        copyAhead_ =
            std::make_unique<CopyAhead>(*files_, mode_, job_->OutputFolder(), copyAheadShape_);
    StepResult result = PlanNextFile();
    if (result != StepResult::FileDone) return result;
    TransferPlannedFile();
    FinishFile();
    return result;
}

JobRunner::StepResult JobRunner::PlanNextFile() {
    if (const RunEnd end = EndDue(); end != RunEnd::Running) {
        EndRun(end);
        return end == RunEnd::Completed || end == RunEnd::NotStarted ? StepResult::Completed
                                                                     : StepResult::Stopped;
    }
    const FileUnit unit = units_.UnitAt(nextIndex_);
    // An executing run's facts never stop: there is always a plan. A folder that cannot be made
    // leaves its files behind, and the run goes on.
    currentUnit_ = PlanUnit(unit, PlanMode::Execute).value();
    SettleRunStates();
    return StepResult::FileDone;
}

void JobRunner::SettleRunStates() {
    bool meetsKnownName = false;
    for (size_t i = 0; i < currentUnit_.size(); ++i) {
        if (currentMatches_[i])
            job_->LeaveOutOfCurrent(currentUnit_[i].source);
        else if (currentUnit_[i].state == FileState::Planned &&
                 knownTargets_.contains(currentUnit_[i].target))
            meetsKnownName = true;
    }
    if (!meetsKnownName) return;
    for (FileReport& file : currentUnit_) {
        if (file.state != FileState::Planned) continue;
        file.state = FileState::Collision;
        job_->LeaveOutOfCurrent(file.source);
    }
}

// Between two units: a full disk, on which no other file would fit; every file handled; a stop
// asked for (during the scan too); or nothing loaded to run.
JobRunner::RunEnd JobRunner::EndDue() const {
    if (diskFullAt_ != SIZE_MAX) return RunEnd::DiskFull;
    const bool allHandled = nextIndex_ >= fileCount_;
    if (allHandled && job_) return RunEnd::Completed;
    if (stopRequested_) return RunEnd::Stopped;
    return allHandled ? RunEnd::NotStarted : RunEnd::Running;
}

void JobRunner::TransferPlannedFile() {
    if (!job_) return;
    const int64_t unitId = static_cast<int64_t>(nextIndex_);
    JournalUnitPlan(unitId);
    for (size_t i = 0; i < currentUnit_.size(); ++i) {
        if (!currentMatches_[i]) continue;
        FileReport& file = currentUnit_[i];
        const SourceFile source = files_->Source(nextIndex_ + i);
        file.state = StateAfter(changes_->SettleKnown(source, *currentMatches_[i], unitId).outcome);
        if (file.state != FileState::AlreadyThere) file.match.clear();
    }
    if (job_->CurrentUnit().empty()) return;
    // The job's plan holds the files that are still to go, in the unit's order.
    const std::vector<TransferResult> results =
        job_->TransferCurrent(mode_, [&](const PlanEntry& entry, const TargetFolder& folder) {
            return changes_->Transfer(entry, folder, unitId, ReadAheadOf(entry));
        });
    auto result = results.begin();
    for (size_t i = 0; i < currentUnit_.size(); ++i) {
        FileReport& file = currentUnit_[i];
        if (file.state != FileState::Planned || result == results.end()) continue;
        file.state = StateAfter(result->outcome);
        if (file.state == FileState::AlreadyThere) file.match = file.target;
        if (IsLeftBehind(file.state)) file.error = result->error;
        if (file.state == FileState::Placed && skipKnown_)
            known_->AddPlaced(file.target, currentSizes_[i]);
        // A copy's bytes wait in memory until they are flushed; a move within one file system
        // writes none, and one across file systems flushes each file itself.
        if (file.state == FileState::Placed && mode_ == TransferMode::Copy)
            job_->OutputWritten(static_cast<uint64_t>(currentSizes_[i]));
        ++result;
    }
}

const SourceReadAhead* JobRunner::ReadAheadOf(const PlanEntry& entry) {
    if (!copyAhead_) return nullptr;
    for (size_t i = 0; i < currentUnit_.size(); ++i)
        if (currentUnit_[i].source == entry.sourcePath) return copyAhead_->At(nextIndex_ + i);
    return nullptr;
}

void JobRunner::JournalUnitPlan(int64_t unit) {
    if (!journal_ || (currentUnit_.size() < 2 && !currentResumed_)) return;
    UnitPlan plan;
    plan.unit = unit;
    for (const FileReport& file : currentUnit_) {
        if (file.target.empty()) continue;
        plan.files.push_back({file.source, file.target});
        struct stat status;
        plan.sources.push_back(stat(file.source.c_str(), &status) == 0
                                   ? std::optional(FileKey::Of(status))
                                   : std::nullopt);
    }
    if (plan.files.empty()) return;
    plan.datedBy = currentUnit_.front().datedBy;
    plan.date = currentUnit_.front().date;
    journal_->PlanUnit(std::move(plan));
}

// A unit is whole again when all of it arrived or none of it left; split, its plan stays for a
// rerun to finish it. An earlier unit this one finishes is whole once all of this one arrived.
void JobRunner::SettleUnitPlan(int64_t unit) {
    if (!journal_ || (currentUnit_.size() < 2 && !currentResumed_)) return;
    size_t arrived = 0;
    for (const FileReport& file : currentUnit_)
        if (file.state == FileState::Placed || file.state == FileState::AlreadyThere) ++arrived;
    if (arrived == 0 || arrived == currentUnit_.size()) journal_->ForgetUnit(runId_, unit);
    if (currentResumed_ && arrived == currentUnit_.size())
        journal_->ForgetUnit(currentResumed_->run, currentResumed_->unit);
}

void JobRunner::FinishFile() {
    for (size_t i = 0; i < currentUnit_.size(); ++i) {
        const FileReport& file = currentUnit_[i];
        if (i < currentMatches_.size() && currentMatches_[i]) knownTargets_.insert(file.target);
        leftBehind_.Count(file.state);
        if (file.state == FileState::Placed) ++placedCount_;
        if (file.state == FileState::AlreadyThere) ++alreadyThereCount_;
        if (file.state == FileState::NoSpace && diskFullAt_ == SIZE_MAX) diskFullAt_ = nextIndex_;
        reporter_.ReportFile(file);
    }
    SettleUnitPlan(static_cast<int64_t>(nextIndex_));
    nextIndex_ += currentUnit_.size();
    currentUnit_.clear();
    currentResumed_.reset();
    reporter_.ShowProgress(static_cast<int>(nextIndex_), static_cast<int>(fileCount_));
}

unsigned JobRunner::TickInterval() const {
    return fileCount_ == 0 ? 0 : 500u / static_cast<unsigned>(fileCount_);
}

std::optional<SpaceNeed> JobRunner::NeedOfSpace() const {
    if (!job_) return std::nullopt;
    return SpaceNeedOf(*files_, nextIndex_, job_->OutputFolder(), mode_);
}

bool JobRunner::Succeeded() const {
    return end_ == RunEnd::Completed && leftBehind_.Empty() && flushed_;
}

void JobRunner::EndRun(RunEnd end) {
    end_ = end;
    // Nothing more is read of the list, which may go below.
    copyAhead_.reset();
    facts_.reset();
    leftBehind_.Count(FileState::Stopped, static_cast<int>(UnreachedCount()));
    // Copies are flushed to disk once, before the user is told they are done; a flush that
    // fails leaves them in doubt, and the run is no success. The flush goes on a thread of its
    // own while the input is tidied and the journal ends, whose own flushes then wait for the
    // disk side by side with it.
    std::future<int> flush;
    if (mode_ == TransferMode::Copy && placedCount_ > 0) {
        const auto flushOutput = [this] { return job_->SyncOutput() ? 0 : errno ? errno : EIO; };
        try {
            flush = std::async(std::launch::async, flushOutput);
        } catch (const std::system_error&) {  // no thread to be had: flushed here, in turn
            flush = std::async(std::launch::deferred, flushOutput);
        }
    }
    if (end == RunEnd::Completed) TidyInput();
    if (journal_) {
        journal_->End(Counts());
        journal_.reset();
        changes_.reset();
    }
    known_.reset();
    if (job_) job_->UseHashCache(nullptr);
    hashCache_.reset();
    if (const int error = flush.valid() ? flush.get() : 0) {
        flushed_ = false;
        reporter_.ShowMessage(messages::FlushFailed(job_->OutputFolder(), error));
    }
    reporter_.ShowCompletion(EndLine());
    std::string leftLine = leftBehind_.Line(mode_);
    if (end == RunEnd::DiskFull) {
        // What the rest needs: the files from the unit that met the full disk on.
        const std::optional<SpaceNeed> rest =
            SpaceNeedOf(*files_, diskFullAt_, job_->OutputFolder(), mode_);
        leftLine += " " + messages::SpaceStillNeeded(rest ? rest->bytesNeeded : 0);
    }
    if (!leftBehind_.Empty()) reporter_.ShowLeftBehind(leftLine);
}

// The files not reached stay listed for whoever shows them; after a whole run none is left, and
// the input's emptied folders may go.
void JobRunner::TidyInput() {
    files_->clear();
    // The input folder the job scanned, not the one stored meanwhile.
    const std::string inputFolder = settings_->Text(setting::kInputDirectory);
    if (settings_->Number(setting::kDeleteEmptyDirectory) && !inputFolder.empty()) {
        if (changes_)
            changes_->RemoveEmptyFolders(inputFolder);
        else
            RemoveEmptyFolders(inputFolder);
    }
}

RunCounts JobRunner::Counts() const {
    return {placedCount_, alreadyThereCount_, leftBehind_.Total()};
}

void JobRunner::RequestStop() { stopRequested_ = true; }

std::string JobRunner::EndLine() const {
    const int files = static_cast<int>(fileCount_), left = leftBehind_.Total();
    switch (end_) {
        case RunEnd::NotStarted: return messages::RunNotStartedLine();
        case RunEnd::Stopped: return messages::RunStoppedLine(files, static_cast<int>(nextIndex_));
        case RunEnd::DiskFull:
            return messages::DiskFullLine(mode_, files, placedCount_, alreadyThereCount_, left);
        default: break;
    }
    if (Succeeded()) return messages::CompletionLine(files);
    return messages::RunEndedLine(mode_, files, placedCount_, alreadyThereCount_, left);
}

}  // namespace sorvane
