#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace sorvane {

// Flushes what a run writes to disk on a thread of its own, a little behind the writing.
//
// A copy run writes into the page cache far faster than a disk takes the bytes. Flushed only
// once at the end, the user waits after the last file for the disk to take all of them; flushed
// as the run goes, the disk works while the run places the next files, and the flush at the end
// finds little left. It decides nothing about durability: the run's own flush at its end still
// says whether the copies are on disk, and sees the errors of these flushes too (its descriptor
// was opened before them; OutputFolder).
class FlushBehind {
public:
    // A flush for every 16 MiB written: the disk keeps working while files are placed, and the
    // flushes' own cost (a journal commit and a cache flush each) stays small beside the writes.
    // 4 to 32 MiB measured alike for 1,000 photos of 128 KiB; 64 MiB and more waited at the end.
    static constexpr uint64_t kBytesPerFlush = uint64_t{16} << 20;

    // flush is called on the thread; its result is not looked at.
    explicit FlushBehind(std::function<void()> flush, uint64_t bytesPerFlush = kBytesPerFlush);
    // Waits for a flush under way; what was written since is left to the caller's own flush.
    ~FlushBehind();

    // Starts no more flushes, without waiting for one under way: the caller's own flush, made
    // meanwhile, waits for what that one writes and takes the rest.
    void Stop();

    FlushBehind(const FlushBehind&) = delete;
    FlushBehind& operator=(const FlushBehind&) = delete;

    // Counts bytes written; wakes the thread when a flush's worth is waiting and none is under
    // way. Never waits for a flush.
    void Written(uint64_t bytes);

private:
    void Work();

    const std::function<void()> flush_;
    const uint64_t bytesPerFlush_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t unflushed_ = 0;  // written since the last flush began
    bool stopping_ = false;
    std::thread thread_;  // last: started once the members it reads are set
};

}  // namespace sorvane
