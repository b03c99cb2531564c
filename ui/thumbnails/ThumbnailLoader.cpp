/*
 * Makes thumbnails on a few worker threads of its own. The window's thread calls Find, which looks
 * in the cache and otherwise records the key in asked_ so it is not queued twice, then pushes the
 * request at the back of waiting_. Workers take the newest request from the back, make the
 * thumbnail outside the lock, and post Store back to the window's thread, which caches it and
 * emits Ready. The cache and asked_ are touched only on the window's thread; waiting_ and
 * stopping_ are touched only under mutex_.
 */
#include "ui/thumbnails/ThumbnailLoader.h"

#include <QThread>

#include <algorithm>

namespace sorvane {
namespace {

// Reading is as much of the work as decoding: a few threads keep a disk busy without starving
// the window's thread of a core.
int WorkerCount() { return std::clamp(QThread::idealThreadCount() / 2, 2, 4); }

}  // namespace

ThumbnailLoader::ThumbnailLoader(QSize thumbnailBox, QSize previewBox, QObject* parent)
    : QObject(parent), thumbnailBox_(thumbnailBox), previewBox_(previewBox) {
    // Workers start here and use the members at once; workers_ is declared last, so everything
    // they use is already built.
    for (int i = 0; i < WorkerCount(); ++i) workers_.emplace_back([this] { Work(); });
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        // Clearing the queue lets each worker stop after the thumbnail it is making; join waits
        // for those.
        waiting_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

QByteArray ThumbnailLoader::Key(const std::string& path, PictureUse use) {
    QByteArray key(path.data(), static_cast<qsizetype>(path.size()));
    // The suffix byte tells the two uses of one path apart: "a.jpg" plus '\0' for a thumbnail,
    // plus '\1' for a preview.
    key.append(use == PictureUse::kThumbnail ? '\0' : '\1');
    return key;
}

QSize ThumbnailLoader::Box(PictureUse use) const {
    return use == PictureUse::kThumbnail ? thumbnailBox_ : previewBox_;
}

const Thumbnail* ThumbnailLoader::Find(const std::string& path, PictureUse use) {
    const QByteArray key = Key(path, use);
    if (const Thumbnail* found = cache_.object(key)) return found;
    // Already waiting or being made: it is not queued twice.
    if (asked_.contains(key)) return nullptr;
    asked_.insert(key);
    std::vector<Request> dropped;
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back({path, use});
        // The oldest requests sit at the front, so they are the ones dropped once more than
        // kMostWaiting wait.
        while (waiting_.size() > kMostWaiting) {
            dropped.push_back(std::move(waiting_.front()));
            waiting_.pop_front();
        }
    }
    wake_.notify_one();
    // The dropped keys leave asked_ outside the lock, since asked_ belongs to the window's thread;
    // a later Find asks for them again.
    for (const Request& request : dropped) asked_.remove(Key(request.path, request.use));
    return nullptr;
}

void ThumbnailLoader::DropWaiting() {
    std::deque<Request> dropped;
    {
        const std::lock_guard lock(mutex_);
        // Swapping keeps the lock held only for a moment.
        dropped.swap(waiting_);
    }
    for (const Request& request : dropped) asked_.remove(Key(request.path, request.use));
}

// The newest request first: it is for what the window shows now.
void ThumbnailLoader::Work() {
    while (true) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wake-ups.
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            // The back holds the newest request.
            request = std::move(waiting_.back());
            waiting_.pop_back();
        }
        // Made outside the lock, so the workers read and decode in parallel.
        Thumbnail thumbnail = MakeThumbnail(request.path, request.use, Box(request.use));
        // Handed to the window's thread; dropped there if the loader has gone meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, request = std::move(request), thumbnail = std::move(thumbnail)]() mutable {
                Store(request, std::move(thumbnail));
            },
            Qt::QueuedConnection);
    }
}

void ThumbnailLoader::Store(const Request& request, Thumbnail thumbnail) {
    const QByteArray key = Key(request.path, request.use);
    // Removed so that a thumbnail later evicted from the cache can be asked for again.
    asked_.remove(key);
    const qint64 bytes = thumbnail.Bytes();
    // The cost is the thumbnail's bytes, so the cache holds at most kCacheBytes; the cache owns
    // the new Thumbnail.
    cache_.insert(key, new Thumbnail(std::move(thumbnail)), bytes);
    emit Ready();
}

}  // namespace sorvane
