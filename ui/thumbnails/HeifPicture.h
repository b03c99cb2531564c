#pragma once

#include <QImage>
#include <QSize>

#include <QByteArray>

#include "metadata/EmbeddedPicture.h"

namespace sorvane {

// Decodes a picture of a HEIF file (HEIC, AVIF) held in memory with libheif, turned and
// mirrored as the file says: for a thumbnail, its thumbnail item where it has one, else its primary image; for a
// preview, its primary image. Fitted into box, never enlarged. A null image when the file
// cannot be decoded or its image is larger than kMostPixels.
QImage DecodeHeifPicture(const QByteArray& file, PictureUse use, QSize box);

// The largest HEIF file read into memory to be decoded.
inline constexpr qint64 kMostHeifFileBytes = 256 * 1024 * 1024;
// The largest image decoded whole (libheif decodes no smaller size): a phone's 48-megapixel
// photo passes.
inline constexpr qint64 kMostHeifPixels = 100'000'000;

}  // namespace sorvane
