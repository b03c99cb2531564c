#include "engine/CompanionNames.h"

#include <algorithm>

#include "metadata/ContainerKind.h"

namespace sorvane {
namespace {

constexpr std::string_view kSidecarExtensions[] = {".xmp", ".aae", ".thm", ".json"};
// TIFF files hold photos; the other TIFF-based formats are camera RAW files.
constexpr std::string_view kTiffPhotoExtensions[] = {".tif", ".tiff"};

bool EndsWithIgnoringCase(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char e, char c) {
        return e == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    });
}

template <size_t N>
bool EndsWithAnyOf(std::string_view name, const std::string_view (&endings)[N]) {
    return std::any_of(std::begin(endings), std::end(endings), [name](std::string_view ending) {
        return EndsWithIgnoringCase(name, ending);
    });
}

}  // namespace

bool IsSidecarName(std::string_view name) { return EndsWithAnyOf(name, kSidecarExtensions); }

std::string_view SidecarBase(std::string_view sidecarName) {
    return sidecarName.substr(0, sidecarName.rfind('.'));
}

MediaRank RankOfName(std::string_view name) {
    switch (ContainerKindOfName(name)) {
        case ContainerKind::kTiff:
            return EndsWithAnyOf(name, kTiffPhotoExtensions) ? MediaRank::Photo : MediaRank::Raw;
        case ContainerKind::kCr3:
        case ContainerKind::kRaf: return MediaRank::Raw;
        case ContainerKind::kVideo: return MediaRank::Video;
        default: return MediaRank::Photo;
    }
}

}  // namespace sorvane
