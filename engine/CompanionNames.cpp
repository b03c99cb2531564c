/*
 * Classifies sidecar names and works out which photo or video each sidecar goes with. NamingOf
 * parses a sidecar's name into a base, a moved number and a form. MatchOf tests a member's name
 * against that parse, and SidecarEnding uses both to build the ending of the sidecar's new name.
 * RankOfName orders a group's members by their container kind.
 */
#include "engine/CompanionNames.h"

#include <algorithm>
#include <optional>

#include "engine/Utf8Text.h"
#include "metadata/ContainerKind.h"
#include "platform/AsciiText.h"

namespace sorvane {
namespace {

constexpr std::string_view kJson = ".json";
constexpr std::string_view kXmp = ".xmp";
constexpr std::string_view kSidecarExtensions[] = {kXmp, ".aae", ".thm", kJson};
// Takeout cuts a JSON's name to this many characters.
constexpr size_t kTakeoutNameCharacters = 51;
// TIFF files hold photos; the other TIFF-based formats are camera RAW files.
constexpr std::string_view kTiffPhotoExtensions[] = {".tif", ".tiff"};

template <size_t N>
bool EndsWithAnyOf(std::string_view name, const std::string_view (&endings)[N]) {
    return std::any_of(std::begin(endings), std::end(endings), [name](std::string_view ending) {
        return EndsWithIgnoringAsciiCase(name, ending);
    });
}

// With no dot, rfind gives npos, and the stem is the whole name.
std::string_view StemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

// The "(1)" at the end of a text, or "".
std::string_view TrailingNumber(std::string_view text) {
    if (!text.ends_with(')')) return {};
    const size_t open = text.rfind('(');
    // Rejects "()" with no digits inside: for "a()" the open parenthesis is at 1 and the size is
    // 3.
    if (open == std::string_view::npos || open + 2 >= text.size()) return {};
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    return text.substr(open);
}

// Characters of a name as Takeout counts them: of a UTF-8 name its characters, else its bytes.
size_t CharacterCount(std::string_view name) {
    const std::optional<std::wstring> characters = DecodeUtf8(name);
    // A name that is not valid UTF-8 is counted in bytes.
    return characters ? characters->size() : name.size();
}

}  // namespace

bool IsSidecarName(std::string_view name) { return EndsWithAnyOf(name, kSidecarExtensions); }

DatingSidecar DatingSidecarOfName(std::string_view name) {
    if (EndsWithIgnoringAsciiCase(name, kJson)) return DatingSidecar::kJson;
    if (EndsWithIgnoringAsciiCase(name, kXmp)) return DatingSidecar::kXmp;
    return DatingSidecar::kNone;
}

SidecarNaming NamingOf(std::string_view sidecarName) {
    SidecarNaming naming;
    naming.base = StemOf(sidecarName);
    // Sidecars other than JSON keep the form kNameOrStem, with the stem as base and an empty
    // number.
    if (!EndsWithIgnoringAsciiCase(sidecarName, kJson)) return naming;
    std::string_view core = naming.base;
    naming.number = TrailingNumber(core);
    core.remove_suffix(naming.number.size());
    // "IMG_1234.JPG.supplemental-metadata.json" gives the base "IMG_1234.JPG". The whole
    // supplement is tested first, so a supplement that was cut falls to the length test below.
    if (core.ends_with(kTakeoutSupplement)) {
        naming.form = SidecarNaming::Form::kName;
        naming.base = core.substr(0, core.size() - kTakeoutSupplement.size());
        naming.supplemental = true;
    } else if (CharacterCount(sidecarName) - naming.number.size() == kTakeoutNameCharacters) {
        naming.form = SidecarNaming::Form::kCutName;
        naming.base = core;
    } else {
        naming.base = core;
    }
    return naming;
}

SidecarMatch MatchOf(const SidecarNaming& naming, std::string_view memberName) {
    const std::string_view stem = StemOf(memberName);
    // A number moved to the JSON's end belongs before the member's extension.
    std::optional<std::string> unnumbered;
    // An empty number always matches, which leaves the member name unchanged. For
    // "IMG_1234(1).JPG" with number "(1)", removing the number gives "IMG_1234.JPG", which equals
    // the base of "IMG_1234.JPG(1).json".
    if (stem.ends_with(naming.number)) {
        unnumbered.emplace(memberName);
        unnumbered->erase(stem.size() - naming.number.size(), naming.number.size());
    }
    // For a cut name, the member's name followed by the supplement must start with the base, so it
    // matches whether the cut fell inside the member's own name or inside the supplement.
    const bool named =
        unnumbered &&
        (naming.form == SidecarNaming::Form::kCutName
             ? (*unnumbered + std::string(kTakeoutSupplement)).starts_with(naming.base)
             : *unnumbered == naming.base);
    if (named) return SidecarMatch::kWholeName;
    // Named after the stem: the sidecar's own stem, a number in it included.
    const bool stemNamed = naming.form != SidecarNaming::Form::kName &&
                           stem.size() == naming.base.size() + naming.number.size() &&
                           stem.starts_with(naming.base) && stem.ends_with(naming.number);
    return stemNamed ? SidecarMatch::kStem : SidecarMatch::kNone;
}

std::string SidecarEnding(std::string_view sidecarName, std::string_view memberName) {
    const SidecarNaming naming = NamingOf(sidecarName);
    const std::string_view own = sidecarName.substr(StemOf(sidecarName).size());
    // A sidecar that matches by stem or not at all keeps only its own extension, such as ".xmp".
    if (MatchOf(naming, memberName) != SidecarMatch::kWholeName) return std::string(own);
    // A cut that reaches past the member's own name was made in the supplement.
    const bool supplemental =
        naming.supplemental || (naming.form == SidecarNaming::Form::kCutName &&
                                naming.base.size() > memberName.size() - naming.number.size());
    const std::string_view extension = memberName.substr(StemOf(memberName).size());
    // "IMG_1234.JPG.supplemental-metadata.json" beside "IMG_1234.JPG" gives
    // ".JPG.supplemental-metadata.json".
    return std::string(extension) + (supplemental ? std::string(kTakeoutSupplement) : "") +
           std::string(own);
}

MediaRank RankOfName(std::string_view name) {
    switch (ContainerKindOfName(name)) {
        case ContainerKind::kTiff:
            // A TIFF container is ranked a photo only under a ".tif" or ".tiff" extension; any
            // other TIFF-based name is ranked RAW.
            return EndsWithAnyOf(name, kTiffPhotoExtensions) ? MediaRank::Photo : MediaRank::Raw;
        case ContainerKind::kCr3:
        case ContainerKind::kRaf: return MediaRank::Raw;
        case ContainerKind::kVideo: return MediaRank::Video;
        // Every other kind, including names that match no container, is ranked a photo.
        default: return MediaRank::Photo;
    }
}

}  // namespace sorvane
