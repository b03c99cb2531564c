#pragma once

#include <string>
#include <string_view>

namespace sorvane::cli {

// Texts made safe to print on a terminal. Names are bytes, and a name may hold what a terminal
// takes as an instruction (an escape sequence that moves the cursor or retitles the window) or
// what breaks a line apart (a tab, a line break): such characters are written escaped, C-style,
// so that every name prints as one visible piece of text and can be told from any other.
//   a tab, a line break, a carriage return          \t  \n  \r
//   any other control character (C0, DEL, C1)        \xHH for each of its bytes
//   a byte that is not part of valid UTF-8            \xHH
//   a backslash                                       \\  (so that an escape is never ambiguous)
std::string TerminalSafe(std::string_view text);

// The same for a message of several lines: its line breaks stay line breaks ("\r\n" one "\n").
std::string TerminalSafeLines(std::string_view text);

}  // namespace sorvane::cli
