#include "engine/ArrangeJob.h"

#include <utility>

#include "engine/FolderRules.h"
#include "engine/Formatted.h"
#include "engine/RenameRuleChain.h"
#include "engine/ShootingTime.h"
#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"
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

std::string ArrangeJob::Plan(const FileFacts& facts, PlanMode mode) {
    if (facts.photo) return PlanByPhoto(facts.path, *facts.photo, mode);
    if (facts.lastWriteTime) return PlanByFileTime(facts.path, *facts.lastWriteTime, mode);
    return {};
}

std::string ArrangeJob::PlanByFileTime(const std::string& sourcePath, PointInTime lastWriteTime,
                                       PlanMode mode) {
    // A time the date functions cannot place (before 1900, or beyond what they convert) still
    // gets a plan: the file goes into the output folder itself, as with the rule without date
    // folders, and its name changes only by the rename rules.
    std::optional<LocalDateTime> local = ToLocalDateTime(lastWriteTime);
    const std::string* folder = local ? DateFolder(local->year, local->month, local->day) : nullptr;
    return PlanInto(folder ? *folder : outputFolder_, sourcePath, mode,
                    KeywordSource::FromTime(lastWriteTime), "");
}

std::string ArrangeJob::PlanByPhoto(const std::string& sourcePath, const ExifReader& reader,
                                    PlanMode mode) {
    std::optional<ShootingTime> time = ParseShootingTime(reader.DateTimeText());
    if (!time) return {};
    const std::string* folder = DateFolder(time->year, time->month, time->day);
    if (!folder) return {};
    return PlanInto(*folder, sourcePath, mode, KeywordSource::FromPhoto(&reader),
                    PhotoOptions(reader, time->hour, time->minute));
}

// The simple options exist only for photos dated by EXIF.
std::string ArrangeJob::PhotoOptions(const ExifReader& reader, int hour, int minute) const {
    std::string options;
    const bool aperture = nameFlags_ & kAddAperture, focalLength = nameFlags_ & kAddFocalLength;
    if (aperture && focalLength)
        options += "(" + reader.FNumberText() + ", " + reader.FocalLengthText() + ")";
    else if (aperture)
        options += "(" + reader.FNumberText() + ")";
    else if (focalLength)
        options += "(" + reader.FocalLengthText() + ")";
    if (nameFlags_ & kAddShootTime) {
        options += Formatted("(%02d시%02d분)", hour, minute);
    }
    return options;
}

std::string ArrangeJob::PlanInto(const std::string& folder, const std::string& sourcePath,
                                 PlanMode mode, const KeywordSource& keywordSource,
                                 const std::string& appended) {
    if (mode == PlanMode::Execute && CreateFolderTree(folder) == kErrorAccessDenied) {
        errorCode_ = kErrorAccessDenied;
        return {};
    }
    // The run's first file into a folder: what crashed copies and moves left there goes first.
    if (mode == PlanMode::Execute && !folderPlans_.contains(folder))
        RemoveStaleTransferFiles(folder, startTime_);
    FolderPlans& plans = folderPlans_[folder];
    int sequenceNumber = ++plans.fileCount;
    std::string name = NewName(sourcePath, sequenceNumber, keywordSource, appended);
    std::string target = folder + "/" + name;
    current_ = {sourcePath, target};
    if (++plans.nameCounts[std::move(name)] > 1) ++collisionCount_;
    return target;
}

std::string ArrangeJob::NewName(const std::string& sourcePath, int id,
                                const KeywordSource& keywordSource, const std::string& appended) {
    const SplitName source = SplitFileName(FileNameOf(sourcePath));
    NameParts parts{RenamedStem(source.stem, id, keywordSource), appended, source.extension};
    // A name too long for the platform loses the end of the original stem, not what the rules
    // or options add to it: the rules run again on the shortened stem until the name fits (or
    // the original stem is gone, and SafeFileName cuts what is left).
    std::string original = source.stem;
    while (parts.stem.size() > StemRoom(parts) && !original.empty()) {
        const size_t excess = parts.stem.size() - StemRoom(parts);
        original = CutAtCharacterBoundary(original,
                                          original.size() > excess ? original.size() - excess : 0);
        parts.stem = RenamedStem(original, id, keywordSource);
    }
    return SafeFileName(parts);
}

std::string ArrangeJob::RenamedStem(const std::string& stem, int id,
                                    const KeywordSource& keywordSource) {
    if (!(nameFlags_ & kApplyRenameRules) || rules_.empty()) return stem;
    std::vector<std::string> gaveUp;
    std::string renamed = Chain().Apply(stem, id, keywordSource, &gaveUp);
    for (std::string& pattern : gaveUp)
        if (gaveUpPatterns_.insert(pattern).second)
            newGaveUpPatterns_.push_back(std::move(pattern));
    return renamed;
}

std::vector<std::string> ArrangeJob::TakeNewGaveUpPatterns() {
    return std::exchange(newGaveUpPatterns_, {});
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

TransferResult ArrangeJob::MoveCurrent() {
    TransferResult result = MoveFileNoReplace(current_.sourcePath, current_.targetPath);
    current_ = {};
    return result;
}

TransferResult ArrangeJob::CopyCurrent() {
    TransferResult result = CopyFileNoReplace(current_.sourcePath, current_.targetPath);
    current_ = {};
    return result;
}

int ArrangeJob::TargetCount(const std::string& targetPath) const {
    size_t slash = targetPath.rfind('/');
    if (slash == std::string::npos) return 0;
    auto plans = folderPlans_.find(targetPath.substr(0, slash));
    if (plans == folderPlans_.end()) return 0;
    auto count = plans->second.nameCounts.find(targetPath.substr(slash + 1));
    return count == plans->second.nameCounts.end() ? 0 : count->second;
}

}  // namespace sorvane
