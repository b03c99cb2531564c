/*
 * Decodes a HEIF picture through libheif's C API, with every libheif object held by a unique_ptr
 * that calls its release function. DecodeHeifPicture initialises libheif once and reads the file's
 * bytes in place. It takes the primary image, and for a thumbnail first tries the thumbnail item,
 * falling back to the primary image when that is missing or fails to decode. The result is only
 * scaled down to the box. Decoded checks the pixel count before decoding anything, then copies the
 * interleaved RGB plane into a QImage of its own.
 */
#include "ui/thumbnails/HeifPicture.h"

#include <libheif/heif.h>

#include <memory>
#include <mutex>

namespace sorvane {
namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

bool Succeeded(const heif_error& error) { return error.code == heif_error_Ok; }

// The thumbnail item of the primary image, or null when it has none.
Handle ThumbnailOf(heif_image_handle* primary) {
    heif_item_id id = 0;
    heif_image_handle* thumbnail = nullptr;
    // Only one thumbnail ID is asked for, so only the first thumbnail item is ever used; a count
    // other than 1 means there is none.
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary, &id, 1) != 1 ||
        !Succeeded(heif_image_handle_get_thumbnail(primary, id, &thumbnail))) {
        return nullptr;
    }
    return Handle(thumbnail);
}

// The decoded picture as a QImage of its own, with the file's turns applied by libheif.
QImage Decoded(heif_image_handle* handle) {
    // The product is taken in qint64 so that large sides cannot overflow an int: 50000 × 50000 is
    // 2.5 billion.
    const qint64 pixels = qint64{heif_image_handle_get_width(handle)} *
                          heif_image_handle_get_height(handle);
    if (pixels <= 0 || pixels > kMostHeifPixels) return {};
    heif_image* decoded = nullptr;
    if (!Succeeded(heif_decode_image(handle, &decoded, heif_colorspace_RGB,
                                     heif_chroma_interleaved_RGB, nullptr))) {
        return {};
    }
    // From here the decoded image is released on every return.
    const Image image(decoded);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (plane == nullptr || width <= 0 || height <= 0) return {};
    // The copy is needed because the QImage only wraps the plane's memory, which the image frees
    // when this function returns.
    return QImage(plane, width, height, stride, QImage::Format_RGB888).copy();
}

}  // namespace

QImage DecodeHeifPicture(const QByteArray& file, PictureUse use, QSize box) {
    static std::once_flag started;
    // call_once makes heif_init run once, even when several worker threads decode at the same
    // moment.
    std::call_once(started, [] { heif_init(nullptr); });
    Context context(heif_context_alloc());
    heif_image_handle* primary = nullptr;
    // Without copy, libheif reads file's bytes where they are, so they must outlive the context;
    // they do, as a parameter.
    if (!context || !Succeeded(heif_context_read_from_memory_without_copy(context.get(), file.constData(),
                                                             static_cast<size_t>(file.size()),
                                                             nullptr)) ||
        !Succeeded(heif_context_get_primary_image_handle(context.get(), &primary))) {
        return {};
    }
    // Declared after the context, so the handle is released before the context is freed.
    const Handle primaryHandle(primary);
    const Handle thumbnail = use == PictureUse::kThumbnail ? ThumbnailOf(primary) : nullptr;
    QImage picture = thumbnail ? Decoded(thumbnail.get()) : QImage();
    if (picture.isNull()) picture = Decoded(primary);
    if (picture.isNull()) return {};
    // For example, a 4000 × 3000 picture and a 256 × 256 box give 256 × 192; a smaller picture is
    // left as it is.
    if (picture.width() > box.width() || picture.height() > box.height()) {
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

}  // namespace sorvane
