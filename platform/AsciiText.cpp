/*
 * Case-blind comparisons built on AsciiLower; the suffix test folds only the last bytes of the
 * text.
 */
#include "platform/AsciiText.h"

#include <algorithm>

namespace sorvane {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view ending) {
    // The size check comes first so substr never gets an offset past the text; "a.JPG" against
    // ".jpg" compares ".JPG".
    return text.size() >= ending.size() &&
           EqualIgnoringAsciiCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace sorvane
