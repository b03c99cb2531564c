#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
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
//
// A read from the page cache takes a few microseconds, about what it costs to put a thread to
// sleep and wake it again. So an item read and an item taken pass through their slot without a
// lock, and a thread is woken only when it sleeps and has something worth waking for: the taker
// when a run it waits in is done (or a read of it was slow), a reader when a whole run is free.
template <typename Item>
class ReadAhead {
public:
    using Read = std::function<Item(size_t index)>;

    ReadAhead(size_t count, Read read, ReadAheadShape shape, const std::atomic<bool>& stopRequested)
        : count_(count), read_(std::move(read)), stopRequested_(stopRequested) {
        mostThreads_ = std::min<size_t>(shape.threads, count);
        if (mostThreads_ == 0) return;
        slotCount_ = std::max(shape.window, mostThreads_);
        slots_ = std::make_unique<Slot[]>(slotCount_);
        // As many runs as threads fit in the window, so that every thread can be reading.
        firstRun_ = std::clamp<size_t>(slotCount_ / mostThreads_, 1, kLongestRun);
        workers_.reserve(mostThreads_);
        std::lock_guard lock(mutex_);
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
        const size_t index = taken_.load(std::memory_order_relaxed);  // only the taker changes it
        if (index >= count_ || stopRequested_) return std::nullopt;
        if (workers_.empty()) {
            taken_.store(index + 1, std::memory_order_relaxed);
            return read_(index);
        }
        Slot& slot = slots_[index % slotCount_];
        if (!slot.ready.load(std::memory_order_acquire) && !WaitUntilRead(slot, index))
            return std::nullopt;
        std::optional<Item> item = std::move(slot.item);
        const std::exception_ptr error = std::exchange(slot.error, nullptr);
        slot.item.reset();
        slot.ready.store(false, std::memory_order_relaxed);
        // Published after the slot is emptied: a reader fills it again only once it sees this.
        taken_.store(index + 1);
        if (idleWorkers_.load() > 0 && WholeRunFree()) {
            { std::lock_guard lock(mutex_); }  // an idle reader is inside its wait, or sees room
            spaceFreed_.notify_one();
        }
        if (error) std::rethrow_exception(error);
        return item;
    }

private:
    static constexpr std::chrono::milliseconds kStopLookInterval{20};
    // Longer than a read from the page cache, shorter than one from a disk or a share.
    static constexpr std::chrono::microseconds kSlowRead{100};
    // Items a thread claims at a time, at most: a longer run wakes the taker less often, but
    // the taker waits for the whole run it waits in.
    static constexpr size_t kLongestRun = 32;
    // Threads that read from the start; more join, up to the shape's, once reads are slow.
    static constexpr size_t kFirstThreads = 2;
    static constexpr size_t kWaitingReadsToGrow = 4;
    static constexpr size_t kNoItem = std::numeric_limits<size_t>::max();

    struct Slot {
        // Set by the reader once item or error holds the read; cleared by the taker.
        std::atomic<bool> ready{false};
        std::optional<Item> item;
        std::exception_ptr error;
    };

    // How the reads of a run went: all without waiting for their device, or not.
    enum class RunOutcome { kFast, kWaited, kStopped };

    // Each thread claims a run of consecutive items at a time and reads them in order. An idle
    // thread waits for room for a whole run, not for each item: waking a thread for every item
    // would cost more than reading it when the file system answers at once. A thread's runs
    // start short, as a slow device needs each thread's items spread over all threads, and grow
    // while its reads do not wait for their device.
    void Work() {
        size_t run = firstRun_;
        std::unique_lock lock(mutex_);
        while (true) {
            while (!ending_ && claimed_ < count_ && !WholeRunFree()) {
                // Counted before room is looked at again, as the taker frees room before it
                // counts the idle threads: one of the two sees the other.
                idleWorkers_.fetch_add(1);
                if (!WholeRunFree()) spaceFreed_.wait(lock);
                idleWorkers_.fetch_sub(1);
            }
            const size_t first = claimed_.load(std::memory_order_relaxed);
            if (ending_ || first >= count_ || stopRequested_) return;
            const size_t end =
                std::min({first + std::min(run, run_), taken_.load() + slotCount_, count_});
            claimed_.store(end, std::memory_order_relaxed);
            lock.unlock();
            const RunOutcome outcome = ReadRun(first, end);
            lock.lock();
            if (outcome == RunOutcome::kStopped) return;
            run = outcome == RunOutcome::kWaited ? firstRun_ : std::min(run * 2, kLongestRun);
        }
    }

    // Reads the items first .. end-1 into their slots, until the pool ends or a stop is
    // requested. The taker, when it waits, is woken at the end of the run it waits in, or at once
    // after a slow read: a read that is answered at once costs less than waking a thread for it.
    RunOutcome ReadRun(size_t first, size_t end) {
        bool anyWaited = false;
        for (size_t index = first; index < end; ++index) {
            Slot& slot = slots_[index % slotCount_];
            const auto readStart = std::chrono::steady_clock::now();
            try {
                slot.item.emplace(read_(index));
            } catch (...) {
                slot.error = std::current_exception();
            }
            const auto took = std::chrono::steady_clock::now() - readStart;
            const bool slow = took >= kSlowRead;
            const bool waited = Waited(slot.item, took) >= kSlowRead;
            readsSeen_.fetch_add(1, std::memory_order_relaxed);
            if (waited) waitingReadsSeen_.fetch_add(1, std::memory_order_relaxed);
            anyWaited = anyWaited || waited;
            // Published before the taker's wait is looked at, as the taker says that it waits
            // before it looks at the slot: one of the two sees the other.
            slot.ready.store(true);
            if (slow || index + 1 == end) WakeTakerWaitingIn(first, index);
            if (ending_ || stopRequested_) return RunOutcome::kStopped;
        }
        return anyWaited ? RunOutcome::kWaited : RunOutcome::kFast;
    }

    void WakeTakerWaitingIn(size_t first, size_t last) {
        const size_t waitedFor = takerWaitsFor_.load();
        if (waitedFor == kNoItem || waitedFor < first || waitedFor > last) return;
        { std::lock_guard lock(mutex_); }  // the taker is inside its wait, or sees the slot ready
        itemReady_.notify_one();
    }

    // Waits until the slot of item index is read; false when a stop is requested first.
    bool WaitUntilRead(const Slot& slot, size_t index) {
        std::unique_lock lock(mutex_);
        takerWaitsFor_.store(index);
        while (!slot.ready.load()) {
            // The flag is set from another thread without a word to this one: look at it now
            // and then while waiting for a slow read.
            if (stopRequested_) {
                takerWaitsFor_.store(kNoItem);
                return false;
            }
            // Reads that wait for a device are what more threads shorten; reads from the cache
            // only compete with the taker for the processors.
            if (workers_.size() < mostThreads_ && MostReadsWait()) {
                readsSeen_.store(0, std::memory_order_relaxed);
                waitingReadsSeen_.store(0, std::memory_order_relaxed);
                StartThreads(std::min(workers_.size(), mostThreads_ - workers_.size()));
            }
            itemReady_.wait_for(lock, kStopLookInterval);
        }
        takerWaitsFor_.store(kNoItem);
        return true;
    }

    // Whether the items after those claimed have room in the window for a whole run, or for
    // all that is left of the list.
    bool WholeRunFree() const {
        const size_t claimed = claimed_.load(std::memory_order_relaxed);
        const size_t room = taken_.load() + slotCount_ - claimed;
        return room >= std::min(run_, count_ - std::min(claimed, count_));
    }

    // Not a read now and then that lost its processor to another program, but a device that
    // makes most reads wait.
    bool MostReadsWait() const {
        const size_t waiting = waitingReadsSeen_.load(std::memory_order_relaxed);
        return waiting >= kWaitingReadsToGrow &&
               waiting * 4 >= readsSeen_.load(std::memory_order_relaxed);
    }

    // How long a read waited for its device: all the time it took, unless its item tells which
    // part of it waits (a copy ahead waits for its open, then keeps the processor busy copying
    // from the page cache, which more threads would only slow down on a machine's few cores).
    static std::chrono::nanoseconds Waited(const std::optional<Item>& item,
                                           std::chrono::nanoseconds took) {
        if constexpr (requires(const Item& read) { read.OpenTook(); })
            if (item) return item->OpenTook();
        return took;
    }

    // Starts count more threads (the mutex held). The longest run shrinks as threads join, so
    // that each can claim one within the window. A process that may start no more threads reads with those
    // it has, or, with none, on the taker's own thread.
    void StartThreads(size_t count) {
        run_ = std::clamp<size_t>(slotCount_ / (workers_.size() + count), 1, kLongestRun);
        try {
            for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            mostThreads_ = workers_.size();
        }
    }

    const size_t count_;
    const Read read_;
    const std::atomic<bool>& stopRequested_;

    std::unique_ptr<Slot[]> slots_;  // item i waits in slot i % slotCount_
    size_t slotCount_ = 0;
    size_t firstRun_ = 1;  // the run a thread claims first, and again after a slow read
    size_t mostThreads_ = 0;  // changed only by the taker, with the mutex held

    std::mutex mutex_;
    std::condition_variable itemReady_;   // the item the taker waits for is read
    std::condition_variable spaceFreed_;  // the taker freed room for a run, or the pool ends
    // Items a thread claims at a time, at most: changed by the taker and read by the threads
    // with the mutex held.
    size_t run_ = 1;
    std::atomic<size_t> claimed_{0};  // items handed to a thread; changed with the mutex held
    std::atomic<size_t> taken_{0};    // items taken; changed only by the taker
    std::atomic<unsigned> idleWorkers_{0};          // threads waiting for room
    std::atomic<size_t> takerWaitsFor_{kNoItem};    // the item the taker sleeps for
    std::atomic<bool> ending_{false};               // set with the mutex held
    // Reads since threads were last started, and how many of them waited for their device.
    std::atomic<size_t> readsSeen_{0};
    std::atomic<size_t> waitingReadsSeen_{0};
    std::vector<std::thread> workers_;  // changed only by the taker
};

}  // namespace sorvane
