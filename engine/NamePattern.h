#pragma once

#include <optional>
#include <regex>
#include <string>

#include "engine/BoundedRegexReplace.h"

namespace sorvane {

// A regular expression (ECMAScript grammar) over names and paths that works on characters
// wherever it can. When the pattern and the text are both well-formed UTF-8 the text is matched
// character by character: "^." takes the whole first character of 가나다, and [가-힣] is a range
// of characters. A text that is not UTF-8 is matched byte by byte, as it stands, and comes back
// byte-exact. Character classes such as \d, \w and [a-z], and letter case, are ASCII either way.
// The matcher works under RegexWorkLimits; where it gives up, std::regex_error is thrown with
// error_complexity or error_stack.
class NamePattern {
public:
    enum class LetterCase { Matters, Ignored };

    // Throws std::regex_error when the pattern is not a valid expression: for a UTF-8 pattern,
    // not valid as characters; for any other, not valid as bytes.
    explicit NamePattern(const std::string& pattern, LetterCase letterCase = LetterCase::Matters);

    const std::string& Text() const { return text_; }

    // Every non-overlapping match replaced by format, read as an ECMAScript replacement string
    // ("$&", "$1", "$$" ...). Bytes of format that are not UTF-8 pass through unchanged.
    std::string Replace(const std::string& text, const std::string& format,
                        RegexWorkLimits limits = {}) const;
    // Whether the pattern matches anywhere in text.
    bool Search(const std::string& text, RegexWorkLimits limits = {}) const;

private:
    bool NeedsCharacters(const std::string& text) const;

    std::string text_;
    bool asciiPattern_;
    std::optional<std::wregex> characters_;  // when the pattern is UTF-8
    // For texts that are not UTF-8. Missing only for a UTF-8 pattern that is no valid expression
    // over bytes (a range of characters such as [나-가] reads backwards as bytes); such texts
    // then never match.
    std::optional<std::regex> bytes_;
};

}  // namespace sorvane
