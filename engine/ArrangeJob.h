#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileDating.h"
#include "engine/FileFacts.h"
#include "engine/FileName.h"
#include "engine/FolderNumbering.h"
#include "engine/FolderRules.h"
#include "engine/JobModes.h"
#include "engine/KeywordSource.h"
#include "engine/NameOptions.h"
#include "engine/PlanEntry.h"
#include "engine/RenameRule.h"
#include "platform/FileTransfer.h"
#include "platform/LocalTime.h"
#include "platform/OutputFolder.h"
#include "platform/SourceFile.h"

namespace sorvane {

class ExifReader;
class RenameRuleChain;

// The naming state of one run: where files go, how they are named, the counters that number the
// files of each target folder and detect name collisions, and the plan of the unit handled last.
// It plans from the facts gathered of each file (FileFacts), one unit (FileUnit) at a time, in
// the order of the job's list.
class ArrangeJob {
public:
    using Collisions = FolderNumbering::Collisions;

    ArrangeJob(std::string outputFolder, FolderRule folderRule, NameOptions nameOptions);
    ~ArrangeJob();

    void AddRule(std::string findPattern, std::string replacement);
    // The message that names the rules whose patterns do not compile (they are skipped);
    // empty when every rule is usable.
    std::string InvalidRulesMessage();
    // How files are dated; by default without a clock shift or a shape of the user's.
    void SetDating(FileDating dating) { dating_ = std::move(dating); }
    void SetCollisions(Collisions collisions) { numbering_.SetCollisions(collisions); }
    // The job's hash cache, for numbering to hash files through; nullptr before it goes.
    void UseHashCache(HashCache* cache) { numbering_.UseHashCache(cache); }
    // Told, before an executing job makes folders below the output folder (and the output folder
    // itself), which ones it is about to make, parents first; false keeps them from being made,
    // and the unit's files stay as for a folder refused (a run records each folder in its journal
    // first).
    using FolderRecorder = std::function<bool(const std::vector<std::string>& folders)>;
    void SetFolderRecorder(FolderRecorder recorder) { folderRecorder_ = std::move(recorder); }
    // Takes a file out of the current plan: it is not copied or moved (its bytes are already
    // in the output).
    void LeaveOutOfCurrent(const std::string& source);

    // The target folder of a date; nothing when the date cannot be placed.
    std::optional<std::string> FolderFor(int year, int month, int day) const;

    // Plans one unit from the facts of its files: memberCount members, then the sidecars that
    // travel with them. The unit gets one date (the best any member has, with the sidecars named
    // after it or after their shared stem: see FileDating; where members tie, photos before RAW
    // files before videos, then list order), one folder, one new name and one {ID}; each member
    // keeps its extension, each sidecar its shape (NEW.xmp, or NEW.JPG.xmp with its photo's
    // extension, see SidecarEnding). The unit counts once in its folder's numbering and at most
    // once as a collision. Gives a target for each file, in order: empty for a file that could
    // not be read, for a sidecar whose photo could not, and, when executing, for every file when
    // the target folder could not be made or a link stands where it or a folder above it should
    // be (CurrentFolderTrouble says which). When executing the target folder is made first,
    // never through a link.
    std::vector<std::string> PlanUnit(std::span<const FileFacts> files, size_t memberCount,
                                      PlanMode mode);
    // Plans a unit at the targets an earlier run gave it, below this job's output folder: what
    // is left of a unit that run began and did not finish. The targets are taken as they are
    // (a name planned before in this job is a collision); the unit's dating is the caller's.
    std::vector<std::string> PlanAtTargets(std::span<const FileFacts> files,
                                           std::span<const std::string> targets, PlanMode mode);
    // Plans a unit as PlanUnit does, dated by the given date instead of its files' own: what is
    // left of a unit an earlier run began into another output folder.
    std::vector<std::string> PlanUnitOnDate(std::span<const FileFacts> files, size_t memberCount,
                                            const LocalDateTime& date, PlanMode mode);

    // Carries out the current plan without ever replacing an existing file or following a link,
    // and clears it: one result for each file. A unit of several files is carried out only when
    // none of its targets is held by a file with other bytes or by a link; otherwise none of it
    // is copied or moved and each of its files is LinkInTheWay (a link holds a name) or
    // TargetTaken. A transfer given carries out each file into the folder held open instead of
    // the plain copy or move (a run journals it).
    using Transfer =
        std::function<TransferResult(const PlanEntry& entry, const TargetFolder& folder)>;
    std::vector<TransferResult> TransferCurrent(TransferMode mode, const Transfer& transfer = {});

    const std::string& OutputFolder() const { return outputFolder_; }
    // The plan of the unit planned last, one entry for each file that got a target.
    const std::vector<PlanEntry>& CurrentUnit() const { return current_; }
    // How the unit planned last was dated, and the wall-clock time that dated it: every file of
    // the unit shares them.
    struct UnitDating {
        DatedBy datedBy = DatedBy::None;
        std::optional<LocalDateTime> date;
    };
    const UnitDating& CurrentDating() const { return currentDating_; }
    int CollisionCount() const { return collisionCount_; }
    // Why the target folder of the unit planned last was not entered: a link where it or a
    // folder above it should be, or, when executing, a folder that could not be made (a preview
    // plans on as if the folder were missing). None when it was entered, or when the unit never
    // came as far as its folder.
    struct FolderTrouble {
        FolderProblem problem = FolderProblem::None;
        int error = 0;      // the system's error number of NotMade
        std::string where;  // the link, or the folder that could not be made
        // The unit's files it concerns, by their place in the unit: those that would have gone.
        std::vector<size_t> files;
    };
    const FolderTrouble& CurrentFolderTrouble() const { return folderTrouble_; }
    // What each target of the unit planned last holds on disk, in the order of CurrentUnit().
    std::vector<TargetOnDisk> CurrentTargetsOnDisk() const;
    // Counts bytes copied into the output, which are flushed to disk behind the run.
    void OutputWritten(uint64_t bytes) { numbering_.OnDisk().Output().Written(bytes); }
    // Flushes the output's file system to disk (a copy job's last step).
    bool SyncOutput() { return numbering_.OnDisk().SyncFileSystem(); }
    // How many times a target path has been planned (0 when never).
    int TargetCount(std::string_view targetPath) const {
        return numbering_.TargetCount(targetPath);
    }
    // Whether a numbering job let this entry keep a target planned before for another file,
    // because both hold the same bytes: once the earlier one is there, so is this one.
    bool SharesTargetWithSameBytes(const PlanEntry& entry) const {
        return numbering_.SharesTargetWithSameBytes(entry);
    }

    // The rule patterns on which the matcher gave up since the last call, each named once per
    // job, in the order it first gave up.
    std::vector<std::string> TakeNewGaveUpPatterns();

private:
    // What a plan goes by: the target folder, the values of the keywords, and what the name
    // options append to the stem.
    struct NamingBasis {
        const std::string* folder;
        KeywordSource keywords;
        std::string appended;
    };
    // The new name of the files of a unit, short of their endings.
    struct NameRequest {
        const std::string& stem;  // the original stem
        int id;
        const NamingBasis& basis;
        const std::string& longestEnding;  // for the room a name has
    };
    std::vector<std::string> PlanTargets(std::span<const FileFacts> files, size_t memberCount,
                                         PlanMode mode);
    std::string PlanAlone(const FileFacts& facts, PlanMode mode);
    // Makes a target folder for a run (and clears what crashed runs left there); false when it is
    // refused, with the refusal kept.
    bool PrepareFolder(const std::string& folder, PlanMode mode);
    // A file's date by the job's rules (with the sidecars that may date it), or the date forced
    // on the unit in hand.
    FileDate DateOf(const FileFacts& file, std::span<const FileFacts* const> sidecars = {}) const;
    void NoteDating(const FileDate& date);
    // One file by the date it has: the target, or empty when it is not planned.
    std::string PlanDated(const FileFacts& file, const FileDate& date, PlanMode mode);
    std::optional<NamingBasis> BasisOf(const FileDate& date);
    // Folder creation, numbering, naming and collision counting, shared by every plan: the
    // targets of the sources, each with its size as read with its facts and its ending; none
    // when a run could not enter the folder.
    std::vector<std::string> PlanFiles(const NamingBasis& basis, const std::string& stem,
                                       std::span<const SourceFile> sources,
                                       std::span<const int64_t> sizes,
                                       std::span<const std::string> endings, PlanMode mode);
    // What keeps the unit planned last from going, when one of its names is held.
    std::optional<TransferOutcome> UnitBlocked() const;
    std::string NameFor(const NameRequest& request, int number);
    // The unit's name under number 1 when no number brings it near the length limit, so that
    // every number only appends its suffix; nothing otherwise.
    std::optional<std::string> NameThatNumbersExtend(const NameRequest& request);
    std::string RenamedStem(const std::string& stem, int id, const KeywordSource& keywordSource);
    // What the name options append to a photo's stem.
    std::string PhotoOptions(const ExifReader& reader, int hour, int minute) const;
    const RenameRuleChain& Chain();
    // FolderFor, remembered by date: the files of a run fall on few dates, and formatting the
    // folder path is a good part of planning one. Nothing when FolderFor refuses the date.
    const std::string* DateFolder(int year, int month, int day);

    std::string outputFolder_;
    std::vector<PlanEntry> current_;
    UnitDating currentDating_;
    // A date the files of the unit in hand are dated by instead of their own (PlanUnitOnDate).
    std::optional<LocalDateTime> forcedDate_;
    FolderTrouble folderTrouble_;
    FolderRule folderRule_;
    NameOptions nameOptions_;
    int collisionCount_ = 0;
    std::vector<RenameRule> rules_;
    FileDating dating_;
    FolderRecorder folderRecorder_;  // none unless set
    FolderNumbering numbering_;
    std::unique_ptr<RenameRuleChain> chain_;  // the rules compiled, made when first needed
    std::unordered_map<int64_t, std::string> dateFolders_;
    std::set<std::string> gaveUpPatterns_;        // every pattern the matcher gave up on
    std::vector<std::string> newGaveUpPatterns_;  // those not taken yet
    // When the run began: pending files of copies and moves that no transfer holds, and claims
    // older than that, were left by a crash.
    std::chrono::system_clock::time_point startTime_ = std::chrono::system_clock::now();
};

}  // namespace sorvane
