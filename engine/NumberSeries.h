#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ContentFingerprint.h"

namespace sorvane {

// The numbered names of one shape of unit in one folder: one unnumbered name and the same
// endings, so that under each number the unit's files have the same names whatever they hold.
// The numbers are looked at in order, once: a name once held (planned, or on disk) stays held,
// so the first number under which no file of the unit is held only moves on. For each number
// passed it keeps what holds one of its names, indexed by size and hash, so that a file that
// would meet its own bytes under a number passed finds that number without being compared with
// every file of the series.
class NumberSeries {
public:
    // The first number not passed: under every number below it a name of the unit is held.
    int FirstOpen() const { return firstOpen_; }
    // Passes FirstOpen(): under it the name of the unit's file `file` is held by holder.
    void PassHeld(size_t file, ContentFingerprint holder);
    // The numbers passed under which the name of the unit's file `file` is held by a file of
    // source's size and hash, smallest first: the only ones where that name can hold source's
    // bytes. Each file is sized, and hashed (through cache, where one is given), at most once,
    // and only when a file of its size asks.
    std::vector<int> NumbersHoldingAlike(size_t file, ContentFingerprint& source, HashCache* cache);

private:
    struct Holder {
        int number;
        size_t file;
        ContentFingerprint content;
    };
    // The holders of one file of the unit and one size.
    struct SizeGroup {
        std::vector<Holder> unhashed;
        std::unordered_multimap<uint64_t, int> numbersByHash;
    };

    void GroupBySize();

    int firstOpen_ = 1;
    std::vector<Holder> ungrouped_;
    std::map<std::pair<size_t, uint64_t>, SizeGroup> groups_;  // by file and size
};

}  // namespace sorvane
