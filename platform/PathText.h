#pragma once

#include <string>

namespace sorvane {

// The folder part of a path: everything before its last "/" ("/" for a file in the root, "."
// for a bare name).
std::string FolderOf(const std::string& path);

// A path given by the user as a clean absolute one: taken from the current folder when relative,
// without "." and ".." steps (resolved as written, not through links) and without a "/" at its
// end. "" stays "".
std::string AbsolutePath(const std::string& path);

// Whether path lies inside folder, at any depth (not folder itself). Both as written: compared
// as text, not through links.
bool IsBelow(const std::string& path, const std::string& folder);

}  // namespace sorvane
