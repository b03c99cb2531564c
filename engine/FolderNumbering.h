#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ContentFingerprint.h"
#include "engine/NumberSeries.h"
#include "engine/PlanEntry.h"
#include "engine/TargetsOnDisk.h"
#include "engine/TextMap.h"

namespace sorvane {

// How the files of one unit are named in their folder: one name for the unit, which a number
// other than 1 extends, and an ending of each file's own.
struct UnitNaming {
    // The unit's name under a number, short of the endings.
    std::function<std::string(int number)> nameFor;
    // The name under number 1 when every other number only appends its NumberSuffix to it (no
    // name comes near the length limit, where the cut would depend on the number): the first
    // free number is then found without trying each. Nothing otherwise.
    std::optional<std::string> unnumbered;
    std::span<const SourceFile> sources;
    // The sources' sizes as read with their facts, -1 where unknown: a number is looked at
    // further only where a file of a source's size holds a name under it.
    std::span<const int64_t> sizes;
    std::span<const std::string> endings;
};

// The names a job gives in each of its target folders: how many units went into each folder
// (which numbers them for {ID}), how often each name was given, and, when numbering, which
// number frees a name that another file holds.
//
// With numbering a unit takes the first number under which the name of every one of its files
// is free: neither planned before nor on disk, or holding that file's very bytes, which is then
// already there. Units of one shape in a folder share a NumberSeries, so the first free number
// is not searched for from 1 again, nor compared with every file that holds a name before it.
// What is on disk is looked at in the unit's target folder entered through OnDisk() (as the job
// enters it for each unit before naming it), never through a link: a link holds its name as any
// file does, and is never compared.
class FolderNumbering {
public:
    explicit FolderNumbering(std::string outputFolder) : targetsOnDisk_(std::move(outputFolder)) {}

    // What becomes of a file whose target name another file holds: planned before in the job,
    // or on disk with other bytes.
    enum class Collisions {
        LeftBehind,  // it keeps the name, is counted as a collision and stays where it is
        Numbered,    // it takes the first free name stem_2.ext, stem_3.ext, ... of its folder
    };
    // A numbering job gives up on a name past this number and lets the unit collide.
    static constexpr int kLastNumber = 100000;

    // What a number adds to a name: nothing for 1, "_N" for any other.
    static std::string NumberSuffix(int number);

    void SetCollisions(Collisions collisions) { collisions_ = collisions; }
    // The cache the bytes of files alike in size are hashed through (FileToRead); without one
    // they are read each time. Nothing keeps it but this pointer, which nullptr lets go of.
    void UseHashCache(HashCache* cache) { hashCache_ = cache; }
    bool Numbers() const { return collisions_ == Collisions::Numbered; }

    bool HasUnitsIn(std::string_view folder) const { return folders_.contains(folder); }
    // Counts one more unit into the folder: the unit's sequence number there.
    int CountUnit(const std::string& folder);

    struct NamedUnit {
        std::vector<std::string> fileNames;  // one for each file, in order
        bool collides = false;               // it keeps a name planned before: a collision to count
    };
    // Names the files of a unit counted into the folder and records the names. Collisions are
    // counted where they are left to happen: without numbering, or when the numbers ran out.
    NamedUnit NameUnit(const std::string& folder, const UnitNaming& unit);

    // Records the names of a unit counted into the folder as they are, without numbering: a unit
    // finished at the names it began with. True when one of them was planned before in the job.
    bool TakeNames(const std::string& folder, std::span<const SourceFile> sources,
                   std::span<const std::string> fileNames);
    // The job's target folders on disk: the unit's folder is entered there before it is named.
    TargetsOnDisk& OnDisk() { return targetsOnDisk_; }
    const TargetsOnDisk& OnDisk() const { return targetsOnDisk_; }

    // How many times a target path has been planned (0 when never).
    int TargetCount(std::string_view targetPath) const;
    // Whether a numbering job let this entry keep a target planned before for another file,
    // because both hold the same bytes: once the earlier one is there, so is this one.
    bool SharesTargetWithSameBytes(const PlanEntry& entry) const;

private:
    // A target path is exactly its folder, "/" and its name (which never holds "/"), so counting
    // the names of each folder counts whole target paths as exact bytes, without storing every
    // folder's path again for each of its files. Hashed: thousands of paths share a long prefix,
    // which an ordered map would compare again at every level of its tree.
    struct GivenName {
        int count = 0;  // how often it was given
        // A numbering job's first source of the name, to tell a copy of the same bytes from
        // another file, with what was found out of its bytes while it was numbered.
        std::optional<ContentFingerprint> first;
    };
    struct FolderPlans {
        int unitCount = 0;
        TextMap<GivenName> names;  // one lookup for all that is known of a name
        // By the shape of the unit; only for shapes whose unnumbered name was held.
        TextMap<NumberSeries> series;
    };
    // Counts the name given once more; its first source kept when numbering, measured or not.
    // Its count.
    int GiveName(FolderPlans& plans, const std::string& name, ContentFingerprint&& source);
    // The first source given a name, when numbering kept one.
    static const SourceFile* FirstSourceOf(const GivenName& given);

    std::optional<std::string> FirstFreeByIndex(const std::string& folder, FolderPlans& plans,
                                                const UnitNaming& unit,
                                                std::vector<ContentFingerprint>& sources);
    std::optional<std::string> FirstFreeByTrying(const FolderPlans& plans, const UnitNaming& unit);
    bool NameFree(const FolderPlans& plans, const std::string& name, const SourceFile& source);
    bool NameHeld(const FolderPlans& plans, const std::string& name);
    // What holds a name that is held: the source planned under it, else the file on disk.
    ContentFingerprint HolderOf(const std::string& folder, const FolderPlans& plans,
                                const std::string& name);

    Collisions collisions_ = Collisions::LeftBehind;
    HashCache* hashCache_ = nullptr;
    TextMap<FolderPlans> folders_;
    TargetsOnDisk targetsOnDisk_;
};

}  // namespace sorvane
