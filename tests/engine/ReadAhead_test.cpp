#include "engine/ReadAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

// What the reads of one pass did, as seen from inside them.
struct ReadLog {
    std::mutex mutex;
    std::vector<int> readsOf;  // how often each item was read
    std::atomic<int> readsUnderWay{0};
    int mostAtOnce = 0;
    size_t farthestAhead = 0;  // the largest distance of a read item from the next item taken
    std::atomic<size_t> taken{0};
};

// Reads item i as i * 10 after a pause that makes later items finish first now and then, so the
// order of the reads' ends is not the list's.
ReadAhead<int>::Read LoggedRead(ReadLog& log, size_t count) {
    log.readsOf.assign(count, 0);
    return [&log](size_t index) {
        const int underWay = ++log.readsUnderWay;
        {
            std::lock_guard lock(log.mutex);
            ++log.readsOf[index];
            log.mostAtOnce = std::max(log.mostAtOnce, underWay);
            log.farthestAhead = std::max(log.farthestAhead, index - log.taken.load());
        }
        std::this_thread::sleep_for(std::chrono::microseconds((7 - index % 7) * 150));
        --log.readsUnderWay;
        return static_cast<int>(index) * 10;
    };
}

struct ShapeCase {
    ReadAheadShape shape;
    unsigned expectedThreads;  // at most this many reads at once
    size_t expectedWindow;     // never farther ahead of the taker than this
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.shape.threads << " threads, window of " << c.shape.window;
}

class ReadAheadShapes : public ::testing::TestWithParam<ShapeCase> {};

// Whatever the shape, the items come out in list order, each read once, with no more reads at
// once than threads and none farther ahead than the window; and with threads, reads do go ahead.
TEST_P(ReadAheadShapes, HandsOutEveryItemOnceInListOrderWithinItsBounds) {
    const ShapeCase& c = GetParam();
    constexpr size_t kCount = 60;
    std::atomic<bool> stop{false};
    ReadLog log;
    std::vector<int> items;
    {
        ReadAhead<int> pool(kCount, LoggedRead(log, kCount), c.shape, stop);
        while (std::optional<int> item = pool.Take()) {
            items.push_back(*item);
            ++log.taken;
            std::this_thread::sleep_for(2ms);  // the planner's own work, slower than a read
        }
    }
    std::vector<int> expected(kCount);
    for (size_t i = 0; i < kCount; ++i) expected[i] = static_cast<int>(i) * 10;
    EXPECT_EQ(items, expected);
    EXPECT_EQ(log.readsOf, std::vector<int>(kCount, 1));
    EXPECT_LE(log.mostAtOnce, static_cast<int>(c.expectedThreads));
    EXPECT_LE(log.farthestAhead, c.expectedWindow);
    if (c.shape.threads > 0 && c.expectedWindow > 1) {
        EXPECT_GT(log.farthestAhead, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ReadAheadShapes,
    ::testing::Values(ShapeCase{ReadAheadShape::Sequential(), 1, 1}, ShapeCase{{1, 1}, 1, 1},
                      ShapeCase{{1, 8}, 1, 8}, ShapeCase{{4, 4}, 4, 4}, ShapeCase{{4, 16}, 4, 16},
                      // A window smaller than the threads is widened to one item per thread.
                      ShapeCase{{6, 2}, 6, 6}, ShapeCase{{16, 64}, 16, 64}));

// Reads that take no time and a taker that takes at once pass items through their slots as fast
// as threads can hand them over: each comes out whole and in its place, and neither the taker
// nor an idle thread misses the word that wakes it (the test would hang).
TEST(ReadAhead, FastReadsAndFastTakerHandEveryItemOverWhole) {
    constexpr size_t kCount = 10000;
    for (ReadAheadShape shape : {ReadAheadShape{2, 2}, ReadAheadShape{2, 3}, ReadAheadShape{3, 64},
                                 ReadAheadShape{16, 128}}) {
        std::atomic<bool> stop{false};
        ReadAhead<std::string> pool(
            kCount, [](size_t index) { return std::string(40, 'a') + std::to_string(index); },
            shape, stop);
        size_t wrong = 0, taken = 0;
        while (std::optional<std::string> item = pool.Take()) {
            if (*item != std::string(40, 'a') + std::to_string(taken)) ++wrong;
            ++taken;
        }
        EXPECT_EQ(taken, kCount) << shape.threads << " threads, window of " << shape.window;
        EXPECT_EQ(wrong, 0u) << shape.threads << " threads, window of " << shape.window;
    }
}

// A stop requested while the taker waits for a read ends the wait without that read; the reads
// under way finish, no further read starts, and every thread is gone with the pool.
TEST(ReadAhead, StopEndsTheWaitWithoutWaitingForTheRead) {
    std::atomic<bool> stop{false};
    std::atomic<int> started{0}, finished{0};
    std::mutex mutex;
    std::condition_variable changed;
    bool readsReleased = false, takeReturned = false;
    const auto heldRead = [&](size_t index) {
        {
            std::lock_guard lock(mutex);
            ++started;
        }
        changed.notify_all();
        if (index > 0) {  // held until the test lets the reads go
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return readsReleased; });
        }
        ++finished;
        return static_cast<int>(index);
    };
    const auto releaseReads = [&] {
        std::lock_guard lock(mutex);
        readsReleased = true;
        changed.notify_all();
    };
    std::thread stopper;
    {
        ReadAhead<int> pool(1000, heldRead, {4, 8}, stop);
        EXPECT_EQ(pool.Take(), 0);
        stopper = std::thread([&] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return started.load() >= 2; });  // item 1 is being read
            stop = true;
            // A taker that waited for the read would never return: let the reads go after a
            // while, so that the test fails instead of hanging.
            if (!changed.wait_for(lock, 10s, [&] { return takeReturned; })) readsReleased = true;
            changed.notify_all();
        });
        EXPECT_EQ(pool.Take(), std::nullopt);
        EXPECT_LT(finished.load(), started.load());  // it returned while a read was held
        {
            std::lock_guard lock(mutex);
            takeReturned = true;
            changed.notify_all();
        }
        EXPECT_EQ(pool.Take(), std::nullopt);
        releaseReads();
    }
    stopper.join();
    EXPECT_EQ(started.load(), finished.load());  // nothing reads on after the pool
    EXPECT_LE(started.load(), 1 + 8);            // the first item and one window, no more
}

TEST(ReadAhead, PoolLeftBeforeTheEndWaitsForItsThreadsAndReadsNoFurther) {
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    {
        ReadAhead<int> pool(
            100000,
            [&](size_t index) {
                ++reads;
                return static_cast<int>(index);
            },
            {4, 16}, stop);
        EXPECT_EQ(pool.Take(), 0);
        EXPECT_EQ(pool.Take(), 1);
    }
    EXPECT_LE(reads.load(), 2 + 16);
}

TEST(ReadAhead, ReadThatThrowsThrowsFromTheTakeOfItsItem) {
    for (ReadAheadShape shape : {ReadAheadShape::Sequential(), ReadAheadShape{3, 6}}) {
        std::atomic<bool> stop{false};
        ReadAhead<int> pool(
            10,
            [](size_t index) {
                if (index == 3) throw std::runtime_error("item 3");
                return static_cast<int>(index);
            },
            shape, stop);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.Take(), i);
        EXPECT_THROW(pool.Take(), std::runtime_error) << shape.threads << " threads";
    }
}

TEST(ReadAhead, EmptyListGivesNothingAndStartsNoThread) {
    std::atomic<bool> stop{false};
    bool read = false;
    ReadAhead<int> pool(
        0,
        [&](size_t) {
            read = true;
            return 0;
        },
        {8, 8}, stop);
    EXPECT_EQ(pool.Take(), std::nullopt);
    EXPECT_FALSE(read);
}

// An item that tells how long the waiting part of its read took, as a file copied ahead does.
struct OpenedThenCopied {
    std::chrono::nanoseconds openTook;
    std::chrono::nanoseconds OpenTook() const { return openTook; }
};

// Threads join only while reads wait for their device: reads that take as long but spend it
// working (an open answered at once, then a copy) stay on the two threads the pool starts with.
TEST(ReadAhead, MoreThreadsJoinOnlyForReadsThatWaitForTheirDevice) {
    for (const bool opensWait : {false, true}) {
        constexpr size_t kCount = 200;
        std::atomic<bool> stop{false};
        std::atomic<int> underWay{0};
        std::atomic<int> mostAtOnce{0};
        {
            ReadAhead<OpenedThenCopied> pool(
                kCount,
                [&](size_t) {
                    const int now = ++underWay;
                    for (int most = mostAtOnce; now > most;)
                        mostAtOnce.compare_exchange_weak(most, now);
                    std::this_thread::sleep_for(300us);
                    --underWay;
                    return OpenedThenCopied{opensWait ? std::chrono::nanoseconds(300us)
                                                      : std::chrono::nanoseconds(0)};
                },
                {8, 8}, stop);
            while (pool.Take()) {}
        }
        if (opensWait)
            EXPECT_GT(mostAtOnce.load(), 2) << "reads that wait bring more threads";
        else
            EXPECT_LE(mostAtOnce.load(), 2) << "reads that work stay on the first threads";
    }
}

}  // namespace
}  // namespace sorvane
