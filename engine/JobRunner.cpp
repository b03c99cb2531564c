#include "engine/JobRunner.h"

#include <fcntl.h>

#include <cstdio>

#include "engine/EmptyFolders.h"
#include "engine/FileName.h"
#include "engine/InputScan.h"
#include "engine/ShootingTime.h"
#include "metadata/ExifReader.h"
#include "platform/FileStatus.h"
#include "platform/FileTransfer.h"
#include "platform/FolderOps.h"
#include "settings/RuleList.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"

namespace sorvane {
namespace {

constexpr size_t kHeadBufferBytes = 16 * 1024;

uint32_t NameFlagsFromStore(const SettingsStore& store) {
    uint32_t flags = 0;
    if (ReadSettingNumber(store, setting::kAddWeekday)) flags |= ArrangeJob::kAddWeekday;
    if (ReadSettingNumber(store, setting::kApplyAdvancedOption)) {
        flags |= ArrangeJob::kApplyRenameRules;
        return flags;  // the simple options are not even read
    }
    if (ReadSettingNumber(store, setting::kAddFocalLengthToName)) flags |= ArrangeJob::kAddFocalLength;
    if (ReadSettingNumber(store, setting::kAddApertureToName)) flags |= ArrangeJob::kAddAperture;
    if (ReadSettingNumber(store, setting::kAddShootTime)) flags |= ArrangeJob::kAddShootTime;
    return flags;
}

// Whether the EXIF shooting time is complete and plausible enough to date the photo by.
bool HasUsableShootingTime(const ExifReader& reader) {
    std::optional<ShootingTime> time = ParseShootingTime(reader.DateTimeText());
    return time && time->IsPlausible();
}

// Opens a file for reading without blocking on a named pipe. The stream reads through buffer,
// which holds the whole head of most photos, so that one read call usually brings it in.
std::FILE* OpenForReading(const std::string& path, std::vector<char>& buffer) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    if (buffer.empty()) buffer.resize(kHeadBufferBytes);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    return file;
}

}  // namespace

std::string CompletionLine(int fileCount) {
    char line[128];
    std::snprintf(line, sizeof line, "모든 작업(총 %d건)이 완료되었습니다.", fileCount);
    return line;
}

JobRunner::JobRunner(bool moveMode, JobReporter& reporter)
    : moveMode_(moveMode), reporter_(reporter) {}

JobRunner::~JobRunner() = default;

JobRunner::LoadResult JobRunner::LoadJob(MessageOwner owner) {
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

    InputScan scan;
    if (!scan.IgnorePatternValid())
        reporter_.ShowMessage(
            InvalidIgnorePatternMessage(ReadSettingText(store, setting::kIgnoreDirectory)));
    scan.ScanFolder(inputFolder, files_);
    files_.shrink_to_fit();  // kept for the whole run; a large tree's list is a good part of its
                             // memory
    fileCount_ = files_.size();
    if (files_.empty()) {
        if (owner == MessageOwner::RunWindow) reporter_.ShowMessage(kNoFilesMessage);
        return LoadResult::NoFiles;
    }

    job_ = std::make_unique<ArrangeJob>(outputFolder, folderRule, nameFlags);
    if (nameFlags & ArrangeJob::kApplyRenameRules) {
        for (const ValueRow& row : rule_list::Read(false))
            job_->AddRule(row.pattern, row.replacement);
        std::string invalidRules = job_->InvalidRulesMessage();
        if (!invalidRules.empty()) reporter_.ShowMessage(invalidRules);
    }
    return LoadResult::Loaded;
}

void JobRunner::ScanFolder(const std::string& folder, std::vector<std::string>& files) {
    InputScan().ScanFolder(folder, files);
}

std::string JobRunner::PlanFile(const std::string& sourcePath, bool execute, uint32_t& error) {
    std::string target = PlanWithoutTransfer(sourcePath, execute, error);
    if (execute && job_) TransferPlannedFile();
    return target;
}

std::string JobRunner::PlanWithoutTransfer(const std::string& sourcePath, bool execute,
                                           uint32_t& error) {
    if (!job_) return {};
    std::string target;
    bool planned = false;
    if (EndsInJpg(sourcePath)) {
        std::FILE* file = OpenForReading(sourcePath, headBuffer_);
        if (!file) return {};  // an unreadable JPG is not dated in any other way
        ExifReader reader;
        bool readable = reader.ReadJpegSections(file);
        std::fclose(file);
        if (readable && HasUsableShootingTime(reader)) {
            target = job_->PlanByPhoto(sourcePath, reader, execute);
            planned = true;
        }
    }
    if (!planned) {
        std::optional<PointInTime> lastWrite = LastWriteTime(sourcePath);
        if (!lastWrite) return {};
        target = job_->PlanByFileTime(sourcePath, *lastWrite, execute);
    }
    if (target.empty()) error = job_->ErrorCode();
    if (execute) reporter_.ShowPaths(sourcePath, target);
    return target;
}

bool JobRunner::BuildPreview(std::vector<PlanEntry>& rows, int& collisionCount) {
    int fileCount = static_cast<int>(files_.size());
    int planned = 0;
    rows.reserve(rows.size() +
                 files_.size());  // no doubling: a large tree's rows are most of its memory
    for (const std::string& file : files_) {
        if (stopRequested_) return false;
        uint32_t error = 0;
        std::string target = PlanFile(file, false, error);
        if (error != 0) return false;
        if (!target.empty()) rows.push_back({file, std::move(target)});
        reporter_.ReportPlanned(fileCount, ++planned);
    }
    if (job_) collisionCount = job_->CollisionCount();
    return true;
}

void JobRunner::RemoveEmptyFolders(const std::string& folder) {
    sorvane::RemoveEmptyFolders(folder);
}

JobRunner::LoadResult JobRunner::StartRun() {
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
    PlanWithoutTransfer(files_[nextIndex_], true, error);
    if (error == kErrorAccessDenied) {
        reporter_.ShowMessage(kRefusedMessage);
        return StepResult::Refused;
    }
    return StepResult::FileDone;
}

bool JobRunner::TransferPlannedFile() {
    if (!job_ || job_->Current().targetPath.empty()) return false;
    return moveMode_ ? job_->MoveCurrent() : job_->CopyCurrent();
}

void JobRunner::FinishFile() {
    ++nextIndex_;
    reporter_.ShowProgress(static_cast<int>(nextIndex_), static_cast<int>(fileCount_));
}

unsigned JobRunner::TickInterval() const {
    return fileCount_ == 0 ? 0 : 500u / static_cast<unsigned>(fileCount_);
}

void JobRunner::CompleteRun() {
    // Copies are flushed to disk once, before the user is told they are done.
    if (!moveMode_ && job_) SyncFileSystemOf(job_->OutputFolder());
    reporter_.ShowCompletion(CompletionLine(static_cast<int>(fileCount_)));
    files_.clear();
    SettingsStore store;
    std::string inputFolder = ReadSettingText(store, setting::kInputDirectory);
    if (ReadSettingNumber(store, setting::kDeleteEmptyDirectory) && !inputFolder.empty())
        RemoveEmptyFolders(inputFolder);
}

void JobRunner::RequestStop() { stopRequested_ = true; }

}  // namespace sorvane
