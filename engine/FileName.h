#pragma once

#include <string>

namespace sorvane {

// A file name as two texts: the stem and the extension from the last "." on (dot included;
// empty when the name has no dot).
struct SplitName {
    std::string stem;
    std::string extension;
};

// A stored folder path without its trailing "/" (the root stays "/"), so that a folder typed as
// "/photos/" joins to the same paths, and meets the same prefix tests, as "/photos".
std::string WithoutTrailingSlashes(const std::string& folder);

// The last component of a path.
std::string FileNameOf(const std::string& path);
SplitName SplitFileName(const std::string& name);

// A file counts as a JPG when the last three characters of its name are "JPG" in any case
// (a.jpg and B.JpG do, c.jpeg does not).
bool EndsInJpg(const std::string& text);

// Longest name one folder entry can have on this platform, in bytes.
constexpr size_t kMaxNameBytes = 255;

// Joins a new stem and the extension into a name that stays one entry inside its folder
// whatever rules and photo texts made the stem: "/" and NUL become "_", a name that would be
// empty, "." or ".." becomes "_", and a name longer than the platform allows loses the end of
// its stem, cut at a character boundary, so that stem and extension fit.
std::string SafeFileName(const std::string& stem, const std::string& extension);

}  // namespace sorvane
