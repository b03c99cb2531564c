#pragma once

namespace sorvane {

// How copying the bytes of one open file into another ended.
struct ContentCopyResult {
    enum class FailedSide { None, Source, Target };
    FailedSide failedSide = FailedSide::None;
    int error = 0;  // the system's error number of a failure

    bool Succeeded() const { return failedSide == FailedSide::None; }
};

// Copies everything from the source's current offset to its end into target: by the kernel's
// copy, which lets file systems share blocks, or by a loop of reads and writes where the kernel
// refuses (another file system, FUSE). Interrupted calls and short writes are carried on.
ContentCopyResult CopyContent(int source, int target);

}  // namespace sorvane
