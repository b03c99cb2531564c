#pragma once

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>
#include <type_traits>

namespace sorvane {

// How much work one replace-all may do before it gives up. The standard library's matcher
// backtracks without limit and recurses once per character, so a pattern such as "(a*)*b" on a
// long name would otherwise run for hours, and a huge name could overflow the stack.
struct RegexWorkLimits {
    // Character steps (moves and reads); ten million take about half a second.
    uint64_t maxSteps = 10'000'000;
    // Stack the matcher may use below the caller. Threads running names through rules need
    // this much stack to spare (the platform's default of 8 MiB leaves plenty).
    size_t maxStackBytes = size_t{2} << 20;
};

// Exactly std::regex_replace(text, pattern, format): every non-overlapping match, left to right,
// replaced by format read as an ECMAScript replacement string. When the work exceeds the limits
// it throws std::regex_error with error_complexity (steps) or error_stack (recursion depth).
// For bytes (char) and for characters (wchar_t).
template <typename Char>
std::basic_string<Char> BoundedRegexReplace(
    const std::type_identity_t<std::basic_string<Char>>& text,
    const std::basic_regex<Char>& pattern,
    const std::type_identity_t<std::basic_string<Char>>& format, RegexWorkLimits limits = {});

// The same replacement format with every reference written so that no text joined after it can
// change it, for a format that is completed later (keywords expanded into it): a one-digit group
// reference "$n" becomes "$0n", which reads as group n whatever digit follows, and a "$" that
// starts no reference becomes "$$", which stays a dollar sign whatever follows. Read alone, the
// result means exactly what format means.
std::string WithSealedReferences(const std::string& format);

// Exactly std::regex_search(text, pattern), under the same limits and with the same errors.
template <typename Char>
bool BoundedRegexSearch(const std::type_identity_t<std::basic_string<Char>>& text,
                        const std::basic_regex<Char>& pattern, RegexWorkLimits limits = {});

}  // namespace sorvane
