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

// Whether the last three characters of a text are "JPG" in any case ("a.jpg" and "B.JpG" do,
// "c.jpeg" does not): the rule test's check of a pattern or a sample name. Whether a file is a
// JPG is IsJpgName's to say (metadata/ContainerKind.h).
bool EndsInJpg(const std::string& text);

// Longest name one folder entry can have on this platform, in bytes.
constexpr size_t kMaxNameBytes = 255;

// A planned name in its parts: the new stem (the original stem as the rename rules left it), what
// the name options append to it ("(F2.8, 35.0mm)", "(14시05분)"), and the extension.
struct NameParts {
    std::string stem;
    std::string appended;
    std::string extension;
};

// How many bytes of stem fit in one name beside these appended parts and this extension.
size_t StemRoom(const NameParts& parts);

// A value that goes into a name the program makes (a camera's text, a keyword's value) with each
// control character, every byte below 0x20 and 0x7F, made "_", as "/" is: no new name holds an
// escape sequence, a bell, a line break or a tab that would garble a terminal or a listing.
// Bytes from 0x80 up (UTF-8 characters) stay. The names of the user's own files are never passed
// through it: they stay byte-exact.
std::string WithoutControlCharacters(std::string value);

// Text cut to at most limit bytes, without splitting a UTF-8 character.
std::string CutAtCharacterBoundary(const std::string& text, size_t limit);

// Joins the parts into a name that stays one visible entry inside its folder whatever rules and
// photo texts made them: "/" and NUL become "_"; a stem longer than StemRoom loses its end, cut
// at a character boundary, so that the appended parts and the extension stay whole; a stem that
// is empty becomes "_", and one that begins with "." gets a "_" before it, so that no name is
// hidden (scans pass hidden files over) or is "." or "..".
std::string SafeFileName(const NameParts& parts);
// The same name without the extension, which only takes its room: the files that travel
// together share it, each with an ending of its own no longer than parts.extension.
std::string SafeNameWithoutExtension(const NameParts& parts);

}  // namespace sorvane
