#pragma once

#include <QImage>
#include <QSize>

#include <string>

#include "metadata/EmbeddedPicture.h"

namespace sorvane {

// What a list row or the picture pane shows for one file.
struct Thumbnail {
    enum class Kind {
        kPicture,    // the file's picture
        kVideo,      // a video: a film icon stands for it
        kNoPicture,  // not a picture, or one that cannot be decoded: a plain icon
    };
    Kind kind = Kind::kNoPicture;
    QImage picture;  // upright, within the box asked for; null unless kPicture

    // Memory the thumbnail holds.
    qint64 Bytes() const { return static_cast<qint64>(sizeof *this) + picture.sizeInBytes(); }
};

// The largest picture decoded whole where its format has no smaller size to decode (PNG,
// TIFF); a JPEG or WebP photo of any size decodes at the reduced size asked for.
inline constexpr int kMostDecodedMiB = 128;

// Makes the thumbnail of the file at path, fitted into box, on the calling thread (a worker's:
// it reads and decodes). From what the file already holds where it can: the small picture it
// carries for a thumbnail (a JPEG's EXIF thumbnail, a HEIF thumbnail item, a RAW file's
// thumbnail or preview JPEG), the larger one of a RAW file for a preview; otherwise the photo
// itself, decoded at a reduced size. Every picture is turned as the photo's orientation says.
// Only a regular file is read, and never one that would block.
Thumbnail MakeThumbnail(const std::string& path, PictureUse use, QSize box);

}  // namespace sorvane
