#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace sorvane::cli {
namespace {

TEST(TerminalText, EscapesWhatATerminalWouldActOnAndNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"사진 2017.jpg", "사진 2017.jpg"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},  // U+009B, a CSI to some terminals
        {"caf\xe9 \xed\xa0\x80", "caf\\xe9 \\xed\\xa0\\x80"},  // Latin-1, a surrogate
        {"C:\\x1b", "C:\\\\x1b"},  // a backslash of the name itself stays told apart
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(TerminalSafe(name), shown) << shown;
    EXPECT_EQ(TerminalSafeLines("첫 줄\r\n둘째 \x1b[0m줄"), "첫 줄\n둘째 \\x1b[0m줄");
}

}  // namespace
}  // namespace sorvane::cli
