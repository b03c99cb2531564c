#include "platform/FlushBehind.h"

#include <utility>

namespace sorvane {

FlushBehind::FlushBehind(std::function<void()> flush, uint64_t bytesPerFlush)
    : flush_(std::move(flush)), bytesPerFlush_(bytesPerFlush), thread_([this] { Work(); }) {}

FlushBehind::~FlushBehind() {
    Stop();
    thread_.join();
}

void FlushBehind::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
}

void FlushBehind::Written(uint64_t bytes) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        const bool wasBelow = unflushed_ < bytesPerFlush_;
        unflushed_ += bytes;
        wake = wasBelow && unflushed_ >= bytesPerFlush_;
    }
    // A thread that is flushing looks at the count again when it is done.
    if (wake) wake_.notify_one();
}

void FlushBehind::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || unflushed_ >= bytesPerFlush_; });
        if (stopping_) return;
        // What is written from now on waits for the next flush: this one may have passed it.
        unflushed_ = 0;
        lock.unlock();
        flush_();
        lock.lock();
    }
}

}  // namespace sorvane
