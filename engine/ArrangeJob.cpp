#include "engine/ArrangeJob.h"

#include <cstdio>
#include <regex>

#include "engine/FileName.h"
#include "engine/FolderRules.h"
#include "engine/RenameRuleChain.h"
#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"
#include "platform/FileTransfer.h"
#include "platform/FolderOps.h"

namespace sorvane {
namespace {

int CountOf(const std::map<std::string, int>& counts, const std::string& key) {
    auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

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
    std::optional<std::string> folder;
    if (local) folder = FolderFor(local->year, local->month, local->day);
    return PlanInto(folder.value_or(outputFolder_), sourcePath, execute,
                    KeywordSource::FromTime(lastWriteTime),
                    [](const std::string& stem) { return stem; });
}

std::string ArrangeJob::PlanByPhoto(const std::string& sourcePath, const ExifReader& reader,
                                    bool execute) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(reader.DateTimeText().c_str(), "%04d:%02d:%02d %02d:%02d:%02d", &year, &month, &day,
                &hour, &minute, &second);
    std::optional<std::string> folder = FolderFor(year, month, day);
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
            char time[32];
            std::snprintf(time, sizeof time, "(%02d시%02d분)", hour, minute);
            name += time;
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
    int sequenceNumber = ++folderCounts_[folder];
    SplitName name = SplitFileName(FileNameOf(sourcePath));
    std::string stem = name.stem;
    if ((nameFlags_ & kApplyRenameRules) && !rules_.empty())
        stem = Chain().Apply(stem, sequenceNumber, keywordSource);
    std::string target = folder + "/" + SafeFileName(finishStem(stem), name.extension);
    current_ = {sourcePath, target};
    if (++targetCounts_[target] > 1) ++collisionCount_;
    return target;
}

std::optional<std::string> ArrangeJob::FolderFor(int year, int month, int day) const {
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // The weekday is that of the converted date, so day 31 of February is a day of March.
    std::optional<PointInTime> midnight = FromLocalDateTime(year, month, day, 0, 0, 0);
    if (!midnight) return std::nullopt;
    std::optional<LocalDateTime> converted = ToLocalDateTime(*midnight);
    if (!converted) return std::nullopt;
    std::string weekdayText;
    if (nameFlags_ & kAddWeekday)
        weekdayText = std::string("(") + WeekdayName(converted->weekday) + ")";
    return RuleFolder(folderRule_, outputFolder_, year, month, day, weekdayText);
}

bool ArrangeJob::MoveCurrent() {
    bool moved = MoveFileNoReplace(current_.sourcePath, current_.targetPath);
    current_ = {};
    return moved;
}

bool ArrangeJob::CopyCurrent() {
    bool copied = CopyFileNoReplace(current_.sourcePath, current_.targetPath);
    current_ = {};
    return copied;
}

int ArrangeJob::TargetCount(const std::string& targetPath) const {
    return CountOf(targetCounts_, targetPath);
}

int ArrangeJob::FolderCount(const std::string& folder) const {
    return CountOf(folderCounts_, folder);
}

}  // namespace sorvane
