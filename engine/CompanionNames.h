#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// Names of the files that travel with a photo or video.

// Whether a name is a sidecar's: it ends in ".xmp", ".aae", ".thm" or ".json", in any case.
bool IsSidecarName(std::string_view name);
// The sidecars whose text may date a photo: JSON files (Google Takeout's) and XMP files.
enum class DatingSidecar { kNone, kJson, kXmp };
DatingSidecar DatingSidecarOfName(std::string_view name);

// What a sidecar's name says it goes with. Most sidecars are named after their photo's stem
// ("IMG_1234.xmp") or its whole name ("IMG_1234.JPG.xmp"). Google Takeout names its JSON files
// after the whole name in more forms: "IMG_1234.JPG.supplemental-metadata.json"; cut short so
// that the JSON's name has 51 characters ("Screenshot_20201231-235959_Samsung Internet.jp.json",
// "PXL_20230412_153012345.jpg.supplemental-metad.json"); and, for the photo "IMG_1234(1).JPG"
// whose name another file held, "IMG_1234.JPG(1).json".
struct SidecarNaming {
    enum class Form {
        kNameOrStem,  // the whole name, else the stem: base
        kName,        // the whole name only: base (Takeout's supplemental metadata)
        kCutName,     // the start of "NAME.EXT.supplemental-metadata" cut short: base
    };
    Form form = Form::kNameOrStem;
    std::string_view base;
    // The number "(1)" that Takeout moves from the photo's name to the end of the JSON's; empty
    // for other names.
    std::string_view number;
    bool supplemental = false;  // Takeout's ".supplemental-metadata" form, whole or cut
};
SidecarNaming NamingOf(std::string_view sidecarName);
// What Takeout adds to a photo's whole name to name the JSON of its supplemental metadata.
inline constexpr std::string_view kTakeoutSupplement = ".supplemental-metadata";

// How a sidecar named so goes with a photo or video of this name: named after its whole name
// (in any of the forms above), after its stem, or not at all.
enum class SidecarMatch { kNone, kStem, kWholeName };
SidecarMatch MatchOf(const SidecarNaming& naming, std::string_view memberName);

// The ending of a sidecar's new name beside the member it goes with, when that member's new name
// is NEW.EXT: its own extension when it is named after the stem (NEW.xmp); the member's extension
// and its own when named after the whole name (NEW.EXT.xmp, NEW.EXT.json), with Takeout's
// supplement whole (NEW.EXT.supplemental-metadata.json) however it was cut or numbered.
std::string SidecarEnding(std::string_view sidecarName, std::string_view memberName);

// Which member of a pair or group dates it: photos come first, then camera RAW files, then videos.
enum class MediaRank { Photo, Raw, Video };
// The rank of a name of the photo-and-video list: JPG, HEIC, HEIF, AVIF, PNG, WebP and TIFF are
// photos, the other TIFF-based formats, CR3 and RAF are RAW files, MP4, MOV and their kin videos.
MediaRank RankOfName(std::string_view name);

}  // namespace sorvane
