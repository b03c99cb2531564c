#pragma once

#include <QCache>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/thumbnails/Thumbnail.h"

namespace sorvane {

// Makes thumbnails on worker threads of its own and keeps the latest ones, at most
// kCacheBytes of them, for the window's thread to draw. The window asks only for what it draws
// (the visible rows, the selected file), so a list of a million files decodes one page of them;
// the newest request is served first, and requests for rows scrolled out of sight are dropped.
// Nothing is read or decoded on the window's thread.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCacheBytes = 64 * 1024 * 1024;
    // Requests kept waiting at most; older ones are dropped.
    static constexpr size_t kMostWaiting = 512;

    // Thumbnails for a list fit thumbnailBox, previews fit previewBox.
    ThumbnailLoader(QSize thumbnailBox, QSize previewBox, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // The thumbnail of the file at path, or nullptr while it is being made (Ready follows).
    // Valid until the next call.
    const Thumbnail* Find(const std::string& path, PictureUse use);
    // Drops every request not yet started: the rows asked for are out of sight.
    void DropWaiting();

    QSize Box(PictureUse use) const;
    qint64 CachedBytes() const { return cache_.totalCost(); }

signals:
    // A thumbnail asked for is ready to be found: what shows thumbnails draws itself again.
    void Ready();

private:
    struct Request {
        std::string path;
        PictureUse use;
    };
    static QByteArray Key(const std::string& path, PictureUse use);

    void Work();
    void Store(const Request& request, Thumbnail thumbnail);

    QSize thumbnailBox_, previewBox_;
    QCache<QByteArray, Thumbnail> cache_{kCacheBytes};
    QSet<QByteArray> asked_;  // keys waiting or being made (window's thread)

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> waiting_;  // newest at the back
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace sorvane
