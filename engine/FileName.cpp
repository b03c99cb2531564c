/*
 * Builds and takes apart file names byte by byte: it splits paths and extensions, replaces bytes
 * that may not or should not stand in a name, and cuts text to kMaxNameBytes at UTF-8 boundaries.
 * SafeFileName builds on SafeNameWithoutExtension, which first replaces separators and then
 * measures the stem's room with StemRoom.
 */
#include "engine/FileName.h"

#include <algorithm>

#include "engine/Utf8Text.h"
#include "platform/AsciiText.h"

namespace sorvane {
namespace {

std::string WithoutSeparators(std::string text) {
    std::replace(text.begin(), text.end(), '/', '_');
    std::replace(text.begin(), text.end(), '\0', '_');
    return text;
}

}  // namespace

std::string WithoutControlCharacters(std::string value) {
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    return value;
}

std::string CutAtCharacterBoundary(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t cut = limit;
    while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
    return text.substr(0, cut);
}

std::string WithoutTrailingSlashes(const std::string& folder) {
    size_t end = folder.find_last_not_of('/');
    // A path of slashes only, such as "///", gives "/"; an empty path stays empty.
    if (end == std::string::npos) return folder.empty() ? folder : "/";
    return folder.substr(0, end + 1);
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SplitName SplitFileName(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot)};
}

bool EndsInJpg(const std::string& text) { return EndsWithIgnoringAsciiCase(text, "JPG"); }

size_t StemRoom(const NameParts& parts) {
    const size_t kept = parts.appended.size() + parts.extension.size();
    // Gives 0 instead of wrapping when the appended parts and the extension alone fill the limit.
    return kMaxNameBytes > kept ? kMaxNameBytes - kept : 0;
}

std::string SafeNameWithoutExtension(const NameParts& parts) {
    const NameParts safe{WithoutSeparators(parts.stem), WithoutSeparators(parts.appended),
                         parts.extension};
    const size_t room = StemRoom(safe);
    std::string stem = CutAtCharacterBoundary(safe.stem, room);
    if (stem.empty())
        stem = "_";
    else if (stem.front() == '.')
        stem = "_" + CutAtCharacterBoundary(stem, room > 0 ? room - 1 : 0);
    return stem + safe.appended;
}

std::string SafeFileName(const NameParts& parts) {
    // Only appended parts and an extension that leave no room at all reach past the limit.
    return CutAtCharacterBoundary(SafeNameWithoutExtension(parts) + parts.extension, kMaxNameBytes);
}

}  // namespace sorvane
