#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sorvane {

// How far a ReadAhead reads ahead of the one who takes its items.
struct ReadAheadShape {
    // Threads that read, at most: two start with the pool, and more join while reads wait for
    // a device. 0 reads each item only when it is taken, on the taker's thread.
    unsigned threads = 0;
    // Items claimed by a thread but not yet taken (being read, or read and waiting), at most.
    size_t window = 0;

    static constexpr ReadAheadShape Sequential() { return {}; }
};

// Reads the items 0 .. count-1 of a list ahead of a consumer that takes them strictly in list
// order: each of a few threads reads the next items nobody has claimed, never more than `window`
// items ahead of the consumer, so the consumer waits only for an item whose read is still under
// way. What each item holds comes only from read(index), which must be safe to call from several
// threads at once, so the items taken are those a plain loop over read would give, in the same
// order.
//
// The stop flag (or the end of the pool) ends the reading: no thread starts another item once it
// is set, Take gives nothing more, and the destructor waits for the reads under way, so no thread
// outlives the pool. An exception thrown by read comes out of the Take of that item.
template <typename Item>
class ReadAhead {
public:
    using Read = std::function<Item(size_t index)>;

    ReadAhead(size_t count, Read read, ReadAheadShape shape, const std::atomic<bool>& stopRequested)
        : count_(count), read_(std::move(read)), stopRequested_(stopRequested) {
        mostThreads_ = std::min<size_t>(shape.threads, count);
        if (mostThreads_ == 0) return;
        slots_.resize(std::max(shape.window, mostThreads_));
        // As many runs as threads fit in the window, so that every thread can be reading.
        run_ = std::clamp<size_t>(slots_.size() / mostThreads_, 1, kLongestRun);
        workers_.reserve(mostThreads_);
        StartThreads(std::min(mostThreads_, kFirstThreads));
    }

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        spaceFreed_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next item in list order, waiting for its read when it is not done yet; nothing once
    // every item is taken or a stop is requested.
    std::optional<Item> Take() {
        if (taken_ >= count_ || stopRequested_) return std::nullopt;
        if (workers_.empty()) return read_(taken_++);
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[taken_ % slots_.size()];
        while (!slot.ready) {
            // The flag is set from another thread without a word to this one: look at it now
            // and then while waiting for a slow read.
            if (stopRequested_) return std::nullopt;
            // Reads that wait for a device are what more threads shorten; reads from the cache
            // only compete with the taker for the processors.
            if (workers_.size() < mostThreads_ && MostReadsSlow()) {
                readsSeen_ = slowReadsSeen_ = 0;
                StartThreads(std::min(workers_.size(), mostThreads_ - workers_.size()));
            }
            takerWaiting_ = true;
            itemReady_.wait_for(lock, kStopLookInterval);
            takerWaiting_ = false;
        }
        Slot done = std::exchange(slot, Slot{});
        ++taken_;
        // An idle thread waits for room for a whole run, not for each item: waking a thread for
        // every item would cost more than reading it when the file system answers at once.
        if (idleWorkers_ > 0 && taken_ + slots_.size() - claimed_ >= run_) spaceFreed_.notify_one();
        lock.unlock();
        if (done.error) std::rethrow_exception(done.error);
        return std::move(done.item);
    }

private:
    static constexpr std::chrono::milliseconds kStopLookInterval{20};
    // Longer than a read from the page cache, shorter than one from a disk or a share.
    static constexpr std::chrono::microseconds kSlowRead{100};
    static constexpr size_t kLongestRun = 8;
    // Threads that read from the start; more join, up to the shape's, once reads are slow.
    static constexpr size_t kFirstThreads = 2;
    static constexpr size_t kSlowReadsToGrow = 4;

    struct Slot {
        std::optional<Item> item;
        std::exception_ptr error;
        bool ready = false;
    };

    // Each thread claims a run of consecutive items at a time and reads them in order. The
    // taker, when it waits, is woken at the end of the run it waits in, or at once after a slow
    // read: a read that is answered at once costs less than waking a thread for it.
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            while (!ending_ && claimed_ < count_ && claimed_ >= taken_ + slots_.size()) {
                ++idleWorkers_;
                spaceFreed_.wait(lock);
                --idleWorkers_;
            }
            if (ending_ || claimed_ >= count_ || stopRequested_) return;
            const size_t first = claimed_;
            const size_t end = std::min({first + run_, taken_ + slots_.size(), count_});
            claimed_ = end;
            for (size_t index = first; index < end; ++index) {
                lock.unlock();
                const auto readStart = std::chrono::steady_clock::now();
                Slot read = ReadSlot(index);
                const bool slow = std::chrono::steady_clock::now() - readStart >= kSlowRead;
                lock.lock();
                slots_[index % slots_.size()] = std::move(read);
                ++readsSeen_;
                if (slow) ++slowReadsSeen_;
                if (takerWaiting_ && taken_ >= first && taken_ <= index &&
                    (slow || index + 1 == end))
                    itemReady_.notify_one();
                if (ending_ || stopRequested_) return;
            }
        }
    }

    // Not a read now and then that lost its processor to another program, but a device that
    // makes most reads wait.
    bool MostReadsSlow() const {
        return slowReadsSeen_ >= kSlowReadsToGrow && slowReadsSeen_ * 4 >= readsSeen_;
    }

    // A process that may start no more threads reads with those it has, or, with none, on the
    // taker's own thread.
    void StartThreads(size_t count) {
        try {
            for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            mostThreads_ = workers_.size();
        }
    }

    Slot ReadSlot(size_t index) {
        Slot read;
        try {
            read.item.emplace(read_(index));
        } catch (...) {
            read.error = std::current_exception();
        }
        read.ready = true;
        return read;
    }

    const size_t count_;
    const Read read_;
    const std::atomic<bool>& stopRequested_;

    std::mutex mutex_;  // guards everything below but workers_, which only the taker changes
    std::condition_variable itemReady_;   // the item the taker waits for is read
    std::condition_variable spaceFreed_;  // the taker took an item, or the pool ends
    std::vector<Slot> slots_;             // item i waits in slot i % size
    size_t mostThreads_ = 0;
    size_t run_ = 1;      // items a thread claims at a time, at most
    size_t claimed_ = 0;  // items handed to a thread
    size_t taken_ = 0;    // items taken; changed only by the taker
    unsigned idleWorkers_ = 0;
    bool takerWaiting_ = false;
    // Reads since threads were last started, and how many of them were slow.
    size_t readsSeen_ = 0;
    size_t slowReadsSeen_ = 0;
    bool ending_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace sorvane
