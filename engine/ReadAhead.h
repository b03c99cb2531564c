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
#include <thread>
#include <utility>
#include <vector>

namespace sorvane {

// How far a ReadAhead reads ahead of the one who takes its items.
struct ReadAheadShape {
    // Threads that read; 0 reads each item only when it is taken, on the taker's thread.
    unsigned threads = 0;
    // Items claimed by a thread but not yet taken (being read, or read and waiting), at most.
    size_t window = 0;

    static constexpr ReadAheadShape Sequential() { return {}; }
};

// Reads the items 0 .. count-1 of a list ahead of a consumer that takes them strictly in list
// order: each of a few threads reads the next item nobody has claimed, never more than `window`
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
        const size_t threads = std::min<size_t>(shape.threads, count);
        if (threads == 0) return;
        slots_.resize(std::max(shape.window, threads));
        workers_.reserve(threads);
        for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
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
            takerWaiting_ = true;
            itemReady_.wait_for(lock, kStopLookInterval);
            takerWaiting_ = false;
        }
        Slot done = std::exchange(slot, Slot{});
        ++taken_;
        if (idleWorkers_ > 0) spaceFreed_.notify_one();
        lock.unlock();
        if (done.error) std::rethrow_exception(done.error);
        return std::move(done.item);
    }

private:
    static constexpr std::chrono::milliseconds kStopLookInterval{20};

    struct Slot {
        std::optional<Item> item;
        std::exception_ptr error;
        bool ready = false;
    };

    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            while (!ending_ && claimed_ < count_ && claimed_ >= taken_ + slots_.size()) {
                ++idleWorkers_;
                spaceFreed_.wait(lock);
                --idleWorkers_;
            }
            if (ending_ || claimed_ >= count_ || stopRequested_) return;
            const size_t index = claimed_++;
            lock.unlock();
            Slot read;
            try {
                read.item.emplace(read_(index));
            } catch (...) {
                read.error = std::current_exception();
            }
            read.ready = true;
            lock.lock();
            slots_[index % slots_.size()] = std::move(read);
            if (takerWaiting_ && index == taken_) itemReady_.notify_one();
        }
    }

    const size_t count_;
    const Read read_;
    const std::atomic<bool>& stopRequested_;

    std::mutex mutex_;  // guards everything below but workers_, which only this thread changes
    std::condition_variable itemReady_;   // the item the taker waits for is read
    std::condition_variable spaceFreed_;  // the taker took an item, or the pool ends
    std::vector<Slot> slots_;             // item i waits in slot i % size
    size_t claimed_ = 0;                  // items handed to a thread
    size_t taken_ = 0;                    // items taken; changed only by the taker
    unsigned idleWorkers_ = 0;
    bool takerWaiting_ = false;
    bool ending_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace sorvane
