#include "metadata/ContainerKind.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiText.h"
#include "platform/ByteOrder.h"

namespace sorvane {
namespace {

struct Extension {
    std::string_view text;  // lower case, with its dot
    ContainerKind kind;
};

constexpr Extension kExtensions[] = {
    {".heic", ContainerKind::kHeif}, {".heif", ContainerKind::kHeif},
    {".hif", ContainerKind::kHeif},  {".avif", ContainerKind::kHeif},
    {".tif", ContainerKind::kTiff},  {".tiff", ContainerKind::kTiff},
    {".dng", ContainerKind::kTiff},  {".cr2", ContainerKind::kTiff},
    {".nef", ContainerKind::kTiff},  {".nrw", ContainerKind::kTiff},
    {".arw", ContainerKind::kTiff},  {".srf", ContainerKind::kTiff},
    {".sr2", ContainerKind::kTiff},  {".pef", ContainerKind::kTiff},
    {".srw", ContainerKind::kTiff},  {".orf", ContainerKind::kTiff},
    {".rw2", ContainerKind::kTiff},  {".rwl", ContainerKind::kTiff},
    {".3fr", ContainerKind::kTiff},  {".erf", ContainerKind::kTiff},
    {".kdc", ContainerKind::kTiff},  {".dcr", ContainerKind::kTiff},
    {".mos", ContainerKind::kTiff},  {".iiq", ContainerKind::kTiff},
    {".cr3", ContainerKind::kCr3},   {".raf", ContainerKind::kRaf},
    {".png", ContainerKind::kPng},   {".webp", ContainerKind::kWebp},
    {".mp4", ContainerKind::kVideo}, {".mov", ContainerKind::kVideo},
    {".m4v", ContainerKind::kVideo}, {".3gp", ContainerKind::kVideo},
    {".3g2", ContainerKind::kVideo}, {".qt", ContainerKind::kVideo},
};

// The longest extension of the list: a name's ending past this length is none of them.
constexpr size_t kLongestExtension =
    std::max_element(std::begin(kExtensions), std::end(kExtensions),
                     [](const Extension& a, const Extension& b) {
                         return a.text.size() < b.text.size();
                     })->text.size();

constexpr std::string_view kJpgEndings[] = {"jpg", ".jpeg", ".jpe", ".jfif"};

// The brands of the HEIF family in a file type box: still images, image sequences, AVIF.
constexpr uint32_t kHeifBrands[] = {
    FourCC("heic"), FourCC("heix"), FourCC("heim"), FourCC("heis"), FourCC("hevc"),
    FourCC("hevx"), FourCC("hevm"), FourCC("hevs"), FourCC("mif1"), FourCC("mif2"),
    FourCC("msf1"), FourCC("avif"), FourCC("avis"),
};
constexpr uint32_t kCanonRaw3Brand = FourCC("crx ");

// QuickTime files older than the file type box start with one of these.
constexpr uint32_t kQuickTimeFirstBoxes[] = {FourCC("moov"), FourCC("mdat"), FourCC("wide"),
                                             FourCC("free"), FourCC("skip"), FourCC("pnot")};

template <size_t N>
bool Contains(const uint32_t (&list)[N], uint32_t value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool StartsWith(const uint8_t* head, size_t size, std::string_view text, size_t at = 0) {
    return size >= at + text.size() && std::memcmp(head + at, text.data(), text.size()) == 0;
}

// Standard TIFF in either byte order, and the camera makers' variants.
bool IsTiffHead(const uint8_t* head, size_t size) {
    for (std::string_view magic :
         {std::string_view("II*\0", 4), std::string_view("MM\0*", 4), std::string_view("IIRO"),
          std::string_view("MMOR"), std::string_view("IISR"), std::string_view("IIU\0", 4)}) {
        if (StartsWith(head, size, magic)) return true;
    }
    return false;
}

// An ISO base media file: HEIF and CR3 name themselves by their brands; every other brand is
// taken for a video.
ContainerKind IsoKindOfHead(const uint8_t* head, size_t size) {
    if (size < 8) return ContainerKind::kUnknown;
    const uint32_t firstBox = BigEndian32(head + 4);
    if (Contains(kQuickTimeFirstBoxes, firstBox)) return ContainerKind::kVideo;
    if (firstBox != FourCC("ftyp") || size < 12) return ContainerKind::kUnknown;
    const uint32_t majorBrand = BigEndian32(head + 8);
    if (majorBrand == kCanonRaw3Brand) return ContainerKind::kCr3;
    if (Contains(kHeifBrands, majorBrand)) return ContainerKind::kHeif;
    const size_t boxEnd = std::min<size_t>(BigEndian32(head), size);
    for (size_t at = 16; at + 4 <= boxEnd; at += 4) {
        if (Contains(kHeifBrands, BigEndian32(head + at))) return ContainerKind::kHeif;
    }
    return ContainerKind::kVideo;
}

}  // namespace

bool IsJpgName(std::string_view name) {
    for (std::string_view ending : kJpgEndings)
        if (EndsWithIgnoringAsciiCase(name, ending)) return true;
    return false;
}

// Every file of a scan is asked about, so the ending is folded to lower case once and compared
// as it stands. A '/' after the last dot is in no extension of the list.
ContainerKind ContainerKindOfName(std::string_view name) {
    if (IsJpgName(name)) return ContainerKind::kJpeg;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot > kLongestExtension) {
        return ContainerKind::kUnknown;
    }
    char lower[kLongestExtension];
    const std::string_view ending = name.substr(dot);
    std::transform(ending.begin(), ending.end(), lower, AsciiLower);
    const std::string_view extension(lower, ending.size());
    for (const Extension& known : kExtensions) {
        if (extension == known.text) return known.kind;
    }
    return ContainerKind::kUnknown;
}

ContainerKind ContainerKindOfHead(const uint8_t* head, size_t size) {
    if (StartsWith(head, size, "\xFF\xD8\xFF")) return ContainerKind::kJpeg;
    if (IsTiffHead(head, size)) return ContainerKind::kTiff;
    if (StartsWith(head, size, "FUJIFILMCCD-RAW ")) return ContainerKind::kRaf;
    if (StartsWith(head, size, "\x89PNG\r\n\x1A\n")) return ContainerKind::kPng;
    if (StartsWith(head, size, "RIFF") && StartsWith(head, size, "WEBP", 8)) {
        return ContainerKind::kWebp;
    }
    return IsoKindOfHead(head, size);
}

}  // namespace sorvane
