#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileFacts.h"
#include "engine/FileName.h"
#include "engine/JobModes.h"
#include "engine/KeywordSource.h"
#include "engine/PlanEntry.h"
#include "engine/RenameRule.h"
#include "platform/FileTransfer.h"
#include "platform/LocalTime.h"

namespace sorvane {

class ExifReader;
class RenameRuleChain;

// The naming state of one run: where files go, how they are named, the counters that number the
// files of each target folder and detect name collisions, and the plan of the file handled last.
// It plans from the facts gathered of each file (FileFacts), in scan order.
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

    // Plans one file by its facts: by its photo values when it has them, otherwise by its
    // last-write time; empty when it is unreadable or its folder could not be created.
    std::string Plan(const FileFacts& facts, PlanMode mode);
    // Plan one file; the target path, or empty when the file cannot be planned. When executing
    // the target folder is created first.
    std::string PlanByFileTime(const std::string& sourcePath, PointInTime lastWriteTime,
                               PlanMode mode);
    std::string PlanByPhoto(const std::string& sourcePath, const ExifReader& reader, PlanMode mode);

    // Carry out the current plan without ever replacing an existing file; both clear current.
    TransferResult MoveCurrent();
    TransferResult CopyCurrent();

    const std::string& OutputFolder() const { return outputFolder_; }
    const PlanEntry& Current() const { return current_; }
    int CollisionCount() const { return collisionCount_; }
    uint32_t ErrorCode() const { return errorCode_; }
    // How many times a target path has been planned (0 when never).
    int TargetCount(const std::string& targetPath) const;

    // The rule patterns on which the matcher gave up since the last call, each named once per
    // job, in the order it first gave up.
    std::vector<std::string> TakeNewGaveUpPatterns();

private:
    // Folder creation, numbering, naming and collision counting, shared by both plans.
    std::string PlanInto(const std::string& folder, const std::string& sourcePath, PlanMode mode,
                         const KeywordSource& keywordSource, const std::string& appended);
    // The name of a file whose sequence number in its folder is id.
    std::string NewName(const std::string& sourcePath, int id, const KeywordSource& keywordSource,
                        const std::string& appended);
    std::string RenamedStem(const std::string& stem, int id, const KeywordSource& keywordSource);
    // What the name options append to a photo's stem.
    std::string PhotoOptions(const ExifReader& reader, int hour, int minute) const;
    const RenameRuleChain& Chain();
    // FolderFor, remembered by date: the files of a run fall on few dates, and formatting the
    // folder path is a good part of planning one. Nothing when FolderFor refuses the date.
    const std::string* DateFolder(int year, int month, int day);

    std::string outputFolder_;
    PlanEntry current_;
    uint32_t folderRule_;
    uint32_t nameFlags_;
    int collisionCount_ = 0;
    uint32_t errorCode_ = 0;
    std::vector<RenameRule> rules_;
    // The counts of targetCounts and folderCounts, kept per target folder: the number of files
    // planned into it, and how often each name in it was planned. A name never holds "/", so a
    // target path is exactly its folder, "/" and its name, and counting the names of each folder
    // counts whole target paths as exact bytes, without storing every folder's path again for
    // each of its files. Hashed: thousands of paths share a long prefix, which an ordered map
    // would compare again at every level of its tree.
    struct FolderPlans {
        int fileCount = 0;
        std::unordered_map<std::string, int> nameCounts;
    };
    std::unordered_map<std::string, FolderPlans> folderPlans_;
    std::unique_ptr<RenameRuleChain> chain_;  // the rules compiled, made when first needed
    std::unordered_map<int64_t, std::string> dateFolders_;
    std::set<std::string> gaveUpPatterns_;        // every pattern the matcher gave up on
    std::vector<std::string> newGaveUpPatterns_;  // those not taken yet
    // When the run began: pending files of copies and moves older than that were left by a crash.
    PointInTime startTime_ = std::time(nullptr);
};

}  // namespace sorvane
