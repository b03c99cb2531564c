#pragma once

#include <string_view>

namespace sorvane {

// The order in which the entries of a folder are taken: by name, ASCII letters compared without
// regard to case (as capitals, the order the platform the program came from lists a folder in),
// then, between names that are equal that way, by their bytes. So planning, numbering and which
// of two colliding files wins are the same on every file system, whatever order it keeps.
bool ComesBeforeByName(std::string_view first, std::string_view second);

}  // namespace sorvane
