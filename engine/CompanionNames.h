#pragma once

#include <string_view>

namespace sorvane {

// Names of the files that travel with a photo or video.

// Whether a name is a sidecar's: it ends in ".xmp", ".aae", ".thm" or ".json", in any case.
bool IsSidecarName(std::string_view name);
// A sidecar's name without its own extension: the stem of its photo ("IMG_1234" of
// "IMG_1234.xmp") or the photo's whole name ("IMG_1234.JPG" of "IMG_1234.JPG.xmp").
std::string_view SidecarBase(std::string_view sidecarName);

// Which member of a pair or group dates it: photos come first, then camera RAW files, then videos.
enum class MediaRank { Photo, Raw, Video };
// The rank of a name of the photo-and-video list: JPG, HEIC, HEIF, AVIF, PNG, WebP and TIFF are
// photos, the other TIFF-based formats, CR3 and RAF are RAW files, MP4, MOV and their kin videos.
MediaRank RankOfName(std::string_view name);

}  // namespace sorvane
