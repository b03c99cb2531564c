// The bash completion of sorvane-cli, as the build writes it, run by bash on partial words.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "settings/SettingNames.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using Words = std::vector<std::string>;

// What the completion offers for the last of the words, sorted. The words are split as bash
// splits a command line ("=" stands as a word of its own).
Words Offered(const Words& words) {
    const char* script =
        R"(source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _sorvane_cli;)"
        R"( ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}")";
    Words arguments = {"--norc", "--noprofile", "-c", script,
                       testing::BuiltFile("packaging/completion/sorvane-cli")};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const testing::CliResult result = testing::RunProgram("/bin/bash", arguments);
    EXPECT_EQ(result.err, "");
    Words offered;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) offered.push_back(line);
    std::sort(offered.begin(), offered.end());
    return offered;
}

TEST(Completion, AnswersPartialWords) {
    testing::TempFolder folder;
    ASSERT_EQ(mkdir((folder / "photos").c_str(), 0755), 0);
    testing::WriteFile(folder / "phone.txt", "");
    const std::string photos = folder / "photos";
    const std::string partial = folder / "ph";
    struct Case {
        Words words;
        Words offered;
    };
    const Case cases[] = {
        {{"sorvane-cli", "pre"}, {"preview"}},
        {{"sorvane-cli", "get", "CLOCK_SHIFT_"}, {"CLOCK_SHIFT_MINUTES", "CLOCK_SHIFT_MODEL"}},
        {{"sorvane-cli", "rules", "d"}, {"delete", "down"}},
        {{"sorvane-cli", "copy", "--n"}, {"--no-space-check"}},
        {{"sorvane-cli", "exif", "--"}, {"--json"}},
        {{"sorvane-cli", "preview", "--set", "DATE_"}, {"DATE_FROM_NAME="}},
        {{"sorvane-cli", "move", "--set", "=", "NUMBER_"}, {"NUMBER_COLLISIONS="}},
        {{"sorvane-cli", "preview", "--input", partial}, {photos}},
        {{"sorvane-cli", "move", "--output", "=", partial}, {photos}},
        {{"sorvane-cli", "copy", "--set", "INPUT_DIRECTORY", "=", partial}, {photos}},
        {{"sorvane-cli", "set", "OUTPUT_DIRECTORY", partial}, {photos}},
        {{"sorvane-cli", "exif", partial}, {folder / "phone.txt", photos}},
        {{"sorvane-cli", "preview", "--set", "SKIP_KNOWN_FILES", "=", ""}, {}},
        {{"sorvane-cli", "undo", ""}, {}},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.words) line += word + " ";
        EXPECT_EQ(Offered(c.words), c.offered) << line;
    }
}

// The names come from the program's own tables when it is built: none is missing or stale.
TEST(Completion, OffersEveryCommandAndEverySetting) {
    Words commands = {"--help", "--version"};
    for (const cli::Command& command : cli::Commands()) commands.push_back(command.name);
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(Offered({"sorvane-cli", ""}), commands);

    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    Words settings;
    for (size_t i = 0; i < count; ++i) settings.push_back(definitions[i].name);
    std::sort(settings.begin(), settings.end());
    EXPECT_EQ(Offered({"sorvane-cli", "set", ""}), settings);
}

}  // namespace
}  // namespace sorvane
