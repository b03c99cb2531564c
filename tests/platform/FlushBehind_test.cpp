// Flushes behind a run's writes come once a flush's worth is written, never for less, again for
// what was written while one was under way, and none is left running when the run ends.
#include "platform/FlushBehind.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

constexpr uint64_t kBytesPerFlush = 1000;
constexpr auto kPatience = std::chrono::seconds(30);

// The flushes made, each held until the test lets it end.
class Flushes {
public:
    std::function<void()> Flush() {
        return [this] {
            std::unique_lock lock(mutex_);
            ++begun_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_ >= begun_; });
            ++ended_;
            changed_.notify_all();
        };
    }
    // Lets every flush begun so far, and the next count - 1, end at once.
    void Release(int count = 1) {
        std::lock_guard lock(mutex_);
        released_ += count;
        changed_.notify_all();
    }
    bool WaitUntilBegun(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return begun_ >= count; });
    }
    int Begun() {
        std::lock_guard lock(mutex_);
        return begun_;
    }
    int Ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int begun_ = 0, ended_ = 0, released_ = 0;
};

TEST(FlushBehindTest, FlushesOnlyOnceAFlushsWorthIsWritten) {
    Flushes flushes;
    flushes.Release(100);
    {
        FlushBehind behind(flushes.Flush(), kBytesPerFlush);
        behind.Written(kBytesPerFlush / 2);
        behind.Written(kBytesPerFlush / 2 - 1);
    }
    EXPECT_EQ(flushes.Begun(), 0);  // the run's own flush takes what is left

    FlushBehind behind(flushes.Flush(), kBytesPerFlush);
    behind.Written(kBytesPerFlush / 2);
    behind.Written(kBytesPerFlush / 2);
    EXPECT_TRUE(flushes.WaitUntilBegun(1));
}

TEST(FlushBehindTest, WhatIsWrittenDuringAFlushIsFlushedAfterIt) {
    Flushes flushes;
    FlushBehind behind(flushes.Flush(), kBytesPerFlush);
    behind.Written(kBytesPerFlush);
    ASSERT_TRUE(flushes.WaitUntilBegun(1));
    // Written while the first flush is under way: it may have passed these bytes.
    behind.Written(kBytesPerFlush);
    behind.Written(kBytesPerFlush);
    flushes.Release();
    ASSERT_TRUE(flushes.WaitUntilBegun(2));
    flushes.Release();
    EXPECT_EQ(flushes.Begun(), 2);  // one more for all that came meanwhile, not one each
}

TEST(FlushBehindTest, StoppingNeitherWaitsForTheFlushUnderWayNorStartsAnother) {
    Flushes flushes;
    {
        FlushBehind behind(flushes.Flush(), kBytesPerFlush);
        behind.Written(kBytesPerFlush);
        ASSERT_TRUE(flushes.WaitUntilBegun(1));
        behind.Stop();  // returns while the flush is held: a wait would hang here
        EXPECT_EQ(flushes.Ended(), 0);
        behind.Written(kBytesPerFlush * 3);
        flushes.Release(10);
    }
    EXPECT_EQ(flushes.Begun(), 1);
}

TEST(FlushBehindTest, EndingWaitsForTheFlushUnderWay) {
    Flushes flushes;
    std::thread releaser;
    {
        FlushBehind behind(flushes.Flush(), kBytesPerFlush);
        behind.Written(kBytesPerFlush);
        ASSERT_TRUE(flushes.WaitUntilBegun(1));
        releaser = std::thread([&] { flushes.Release(); });
    }
    EXPECT_EQ(flushes.Ended(), 1);
    releaser.join();
}

}  // namespace
}  // namespace sorvane
