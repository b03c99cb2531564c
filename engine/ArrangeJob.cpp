#include "engine/ArrangeJob.h"

#include <cstdio>

#include "engine/FileName.h"
#include "engine/FolderRules.h"
#include "engine/RenameRuleChain.h"
#include "engine/ShootingTime.h"
#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"
#include "platform/FileTransfer.h"
#include "platform/FolderOps.h"

namespace sorvane {

ArrangeJob::ArrangeJob(std::string outputFolder, uint32_t folderRule, uint32_t nameFlags)
    : outputFolder_(std::move(outputFolder)), folderRule_(folderRule), nameFlags_(nameFlags) {}

ArrangeJob::~ArrangeJob() = default;

void ArrangeJob::AddRule(std::string findPattern, std::string replacement) {
    rules_.push_back({std::move(findPattern), std::move(replacement)});
    chain_.reset();
}

const RenameRuleChain& ArrangeJob::Chain() {
    if (!chain_) chain_ = std::make_unique<RenameRuleChain>(rules_);
    return *chain_;
}

std::string ArrangeJob::InvalidRulesMessage() { return Chain().InvalidPatternsMessage(); }

std::string ArrangeJob::PlanByFileTime(const std::string& sourcePath, PointInTime lastWriteTime,
                                       bool execute) {
    // A time the date functions cannot place (before 1900, or beyond what they convert) still
    // gets a plan: the file goes into the output folder itself, as with the rule without date
    // folders, and its name changes only by the rename rules.
    std::optional<LocalDateTime> local = ToLocalDateTime(lastWriteTime);
    const std::string* folder = local ? DateFolder(local->year, local->month, local->day) : nullptr;
    return PlanInto(folder ? *folder : outputFolder_, sourcePath, execute,
                    KeywordSource::FromTime(lastWriteTime),
                    [](const std::string& stem) { return stem; });
}

std::string ArrangeJob::PlanByPhoto(const std::string& sourcePath, const ExifReader& reader,
                                    bool execute) {
    std::optional<ShootingTime> time = ParseShootingTime(reader.DateTimeText());
    if (!time) return {};
    const std::string* folder = DateFolder(time->year, time->month, time->day);
    if (!folder) return {};
    // The simple options exist only for photos dated by EXIF.
    auto withSimpleOptions = [&](const std::string& stem) {
        std::string name = stem;
        bool aperture = nameFlags_ & kAddAperture, focalLength = nameFlags_ & kAddFocalLength;
        if (aperture && focalLength)
            name += "(" + reader.FNumberText() + ", " + reader.FocalLengthText() + ")";
        else if (aperture)
            name += "(" + reader.FNumberText() + ")";
        else if (focalLength)
            name += "(" + reader.FocalLengthText() + ")";
        if (nameFlags_ & kAddShootTime) {
            char clock[32];
            std::snprintf(clock, sizeof clock, "(%02d시%02d분)", time->hour, time->minute);
            name += clock;
        }
        return name;
    };
    return PlanInto(*folder, sourcePath, execute, KeywordSource::FromPhoto(&reader),
                    withSimpleOptions);
}

std::string ArrangeJob::PlanInto(const std::string& folder, const std::string& sourcePath,
                                 bool execute, const KeywordSource& keywordSource,
                                 const std::function<std::string(const std::string&)>& finishStem) {
    if (execute && CreateFolderTree(folder) == kErrorAccessDenied) {
        errorCode_ = kErrorAccessDenied;
        return {};
    }
    // The run's first file into a folder: what crashed copies and moves left there goes first.
    if (execute && !folderPlans_.contains(folder)) RemoveStaleTransferFiles(folder, startTime_);
    FolderPlans& plans = folderPlans_[folder];
    int sequenceNumber = ++plans.fileCount;
    SplitName sourceName = SplitFileName(FileNameOf(sourcePath));
    std::string stem = sourceName.stem;
    if ((nameFlags_ & kApplyRenameRules) && !rules_.empty())
        stem = Chain().Apply(stem, sequenceNumber, keywordSource);
    std::string name = SafeFileName(finishStem(stem), sourceName.extension);
    std::string target = folder + "/" + name;
    current_ = {sourcePath, target};
    if (++plans.nameCounts[std::move(name)] > 1) ++collisionCount_;
    return target;
}

std::optional<std::string> ArrangeJob::FolderFor(int year, int month, int day) const {
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::string weekdayText;
    if (nameFlags_ & kAddWeekday)
        weekdayText = std::string("(") + WeekdayName(WeekdayNumber(year, month, day)) + ")";
    return RuleFolder(folderRule_, outputFolder_, year, month, day, weekdayText);
}

const std::string* ArrangeJob::DateFolder(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return nullptr;  // FolderFor refuses them
    int64_t key = (int64_t{year} * 16 + month) * 32 + day;  // one key per date in range
    auto known = dateFolders_.find(key);
    if (known == dateFolders_.end()) {
        std::optional<std::string> folder = FolderFor(year, month, day);
        if (!folder) return nullptr;
        known = dateFolders_.emplace(key, std::move(*folder)).first;
    }
    return &known->second;
}

bool ArrangeJob::MoveCurrent() {
    bool moved = MoveFileNoReplace(current_.sourcePath, current_.targetPath).Done();
    current_ = {};
    return moved;
}

bool ArrangeJob::CopyCurrent() {
    bool copied = CopyFileNoReplace(current_.sourcePath, current_.targetPath).Done();
    current_ = {};
    return copied;
}

int ArrangeJob::TargetCount(const std::string& targetPath) const {
    size_t slash = targetPath.rfind('/');
    if (slash == std::string::npos) return 0;
    auto plans = folderPlans_.find(targetPath.substr(0, slash));
    if (plans == folderPlans_.end()) return 0;
    auto count = plans->second.nameCounts.find(targetPath.substr(slash + 1));
    return count == plans->second.nameCounts.end() ? 0 : count->second;
}

int ArrangeJob::FolderCount(const std::string& folder) const {
    auto plans = folderPlans_.find(folder);
    return plans == folderPlans_.end() ? 0 : plans->second.fileCount;
}

}  // namespace sorvane
