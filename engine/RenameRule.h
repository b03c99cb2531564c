#pragma once

#include <string>

namespace sorvane {

// One rename rule, both texts exactly as the user entered them.
struct RenameRule {
    std::string findPattern;  // regular expression searched in the file's base name
    std::string replacement;  // replacement text, keywords unexpanded
};

}  // namespace sorvane
