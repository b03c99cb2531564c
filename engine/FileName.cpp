#include "engine/FileName.h"

#include <algorithm>

namespace sorvane {
namespace {

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Cuts text to at most limit bytes without splitting a UTF-8 character.
std::string CutAtCharacterBoundary(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t cut = limit;
    while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
    return text.substr(0, cut);
}

}  // namespace

std::string WithoutTrailingSlashes(const std::string& folder) {
    size_t end = folder.find_last_not_of('/');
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

bool EndsInJpg(const std::string& text) {
    if (text.size() < 3) return false;
    std::string last = text.substr(text.size() - 3);
    std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return last == "JPG";
}

std::string SafeFileName(const std::string& stem, const std::string& extension) {
    std::string safeStem = stem;
    std::replace(safeStem.begin(), safeStem.end(), '/', '_');
    std::replace(safeStem.begin(), safeStem.end(), '\0', '_');
    size_t room = kMaxNameBytes > extension.size() ? kMaxNameBytes - extension.size() : 0;
    std::string name = CutAtCharacterBoundary(safeStem, room) + extension;
    if (name.empty() || name == "." || name == "..") return "_";
    return name;
}

}  // namespace sorvane
