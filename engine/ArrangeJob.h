#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/KeywordSource.h"
#include "engine/PlanEntry.h"
#include "engine/RenameRule.h"
#include "platform/LocalTime.h"

namespace sorvane {

class ExifReader;
class RenameRuleChain;

// The naming state of one run: where files go, how they are named, the counters that number the
// files of each target folder and detect name collisions, and the plan of the file handled last.
class ArrangeJob {
public:
    // Bits of nameFlags.
    static constexpr uint32_t kAddAperture = 1;
    static constexpr uint32_t kAddFocalLength = 2;
    static constexpr uint32_t kAddWeekday = 4;
    static constexpr uint32_t kAddShootTime = 8;
    static constexpr uint32_t kApplyRenameRules = 16;

    ArrangeJob(std::string outputFolder, uint32_t folderRule, uint32_t nameFlags);
    ~ArrangeJob();

    void AddRule(std::string findPattern, std::string replacement);
    // The message that names the rules whose patterns do not compile (they are skipped);
    // empty when every rule is usable.
    std::string InvalidRulesMessage();

    // The target folder of a date; nothing when the date cannot be placed.
    std::optional<std::string> FolderFor(int year, int month, int day) const;

    // Plan one file; the target path, or empty when the file cannot be planned. With execute set
    // the target folder is created first.
    std::string PlanByFileTime(const std::string& sourcePath, PointInTime lastWriteTime, bool execute);
    std::string PlanByPhoto(const std::string& sourcePath, const ExifReader& reader, bool execute);

    // Carry out the current plan without ever replacing an existing file; both clear current.
    bool MoveCurrent();
    bool CopyCurrent();

    const std::string& OutputFolder() const { return outputFolder_; }
    uint32_t FolderRule() const { return folderRule_; }
    uint32_t NameFlags() const { return nameFlags_; }
    const PlanEntry& Current() const { return current_; }
    int CollisionCount() const { return collisionCount_; }
    uint32_t ErrorCode() const { return errorCode_; }
    const std::vector<RenameRule>& Rules() const { return rules_; }
    // How many times a target path, or a target folder, has been planned (0 when never).
    int TargetCount(const std::string& targetPath) const;
    int FolderCount(const std::string& folder) const;

private:
    // Folder creation, numbering, naming and collision counting, shared by both plans.
    std::string PlanInto(const std::string& folder, const std::string& sourcePath, bool execute,
                         const KeywordSource& keywordSource,
                         const std::function<std::string(const std::string&)>& finishStem);
    const RenameRuleChain& Chain();

    std::string outputFolder_;
    PlanEntry current_;
    uint32_t folderRule_;
    uint32_t nameFlags_;
    int collisionCount_ = 0;
    uint32_t errorCode_ = 0;
    std::vector<RenameRule> rules_;
    std::map<std::string, int> targetCounts_;
    std::map<std::string, int> folderCounts_;
    std::unique_ptr<RenameRuleChain> chain_;  // the rules compiled, made when first needed
};

}  // namespace sorvane
