#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvane {

// The file formats whose capture time and camera values Sorvane reads.
enum class ContainerKind {
    kUnknown,
    kJpeg,
    kHeif,  // HEIC, HEIF, AVIF
    kTiff,  // TIFF and the TIFF-based camera RAW formats
    kCr3,   // Canon RAW 3
    kRaf,   // Fujifilm RAW
    kPng,
    kWebp,
    kVideo,  // MP4, QuickTime and 3GPP
};

// Whether a file counts as a JPG: its name ends in "JPG", or in ".jpeg", ".jpe" or ".jfif", in
// any letter case ("a.jpg", "B.JpG", "c.jpeg", "d.JFIF" do; "e.png" does not).
bool IsJpgName(std::string_view name);

// The kind a file name promises: kJpeg for a JPG (IsJpgName), else the kind of its extension
// (".heic", ".cr2", ".mov", ...), compared without case. kUnknown for every name outside the
// photo-and-video list.
ContainerKind ContainerKindOfName(std::string_view name);

// Whether a name is in the photo-and-video list: JPG and every extension of the other kinds.
inline bool IsPhotoOrVideoName(std::string_view name) {
    return ContainerKindOfName(name) != ContainerKind::kUnknown;
}

// The kind a file's first bytes show (size of them: as many as the file has, up to
// kContainerHeadBytes), whatever its name says. kUnknown for anything else.
constexpr size_t kContainerHeadBytes = 256;
ContainerKind ContainerKindOfHead(const uint8_t* head, size_t size);

}  // namespace sorvane
