#pragma once

#include <cstddef>

namespace sorvane {

// How many steps one file's metadata walks may take in all: directory entries and directories
// of its TIFF blocks, boxes of an ISO base media file, chunks of a PNG or WebP file. No real
// file comes near it (a camera's RAW holds a few hundred entries, a phone's video a few hundred
// boxes); it keeps a crafted file, whose directories overlap so that each entry is read again
// from many offsets, from making the walk take time by the square of its size.
class WalkBudget {
public:
    static constexpr size_t kMostSteps = 65536;

    // Takes one step; false once the budget is spent (and for every step after).
    bool Take() {
        if (left_ == 0) return false;
        --left_;
        return true;
    }
    // Takes steps at once, for entries passed over whole; false, and the budget spent, when
    // fewer are left.
    bool Take(size_t steps) {
        if (steps > left_) {
            left_ = 0;
            return false;
        }
        left_ -= steps;
        return true;
    }
    bool Spent() const { return left_ == 0; }

private:
    size_t left_ = kMostSteps;
};

}  // namespace sorvane
