/*
 * Tests the history and undo commands by running sorvane-cli as a separate process against a
 * scoped configuration home and a temporary folder. The fixture writes settings that point input
 * and output into that folder, take all file types and make no date folders, and then puts two
 * files in the input, one of them in a sub-folder. Each test runs copy or move, reads the history
 * as tab-separated text or JSON, and undoes the run. Runs share state only through the settings
 * and the history kept under the configuration home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FolderRules.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::RunCli;

// getline keeps any line break inside the last field, so the last field of a whole output ends
// with "\n".
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    return fields;
}

class HistoryCommands : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the settings are written into the scoped
    // configuration home.
    HistoryCommands() {
        SettingsStore store;
        store.WriteString(setting::kInputDirectory, In());
        store.WriteString(setting::kOutputDirectory, Out());
        // Without date folders the files land directly in the output, so sub/b.txt arrives as
        // b.txt.
        store.WriteDword(setting::kSearchAllType, static_cast<uint32_t>(FileTypeChoice::AllFiles));
        store.WriteDword(setting::kFolderCreateOption,
                         FolderRuleNumber(FolderRule::WithoutDateFolders));
        testing::WriteFile(In("a.txt"), "first");
        testing::WriteFile(In("sub/b.txt"), "second");
    }
    std::string In(const std::string& relative = "") const { return Below("in", relative); }
    std::string Out(const std::string& relative = "") const { return Below("out", relative); }
    std::string Below(const std::string& top, const std::string& relative) const {
        // An empty relative path gives the top folder itself with no trailing slash, which the
        // history's "in → out" field is compared against.
        return relative.empty() ? temp_ / top : temp_ / (top + "/" + relative);
    }

    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
};

// A move, its line in the history, its undo, and a second undo refused.
TEST_F(HistoryCommands, AMoveIsListedUndoneOnceAndThenRefused) {
    const testing::FileTree input = testing::ReadTree(In());
    ASSERT_EQ(RunCli({"move"}).exitCode, 0);
    ASSERT_EQ(testing::ReadTree(In()).size(), 0u);

    CliResult history = RunCli({"history"});
    EXPECT_EQ(history.exitCode, 0) << history.err;
    // The first line has six fields: number, an unchecked field, mode, counts, the folders, and
    // the undo state.
    std::vector<std::string> fields = Fields(history.out.substr(0, history.out.find('\n')));
    ASSERT_EQ(fields.size(), 6u) << history.out;
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], "이동");
    EXPECT_EQ(fields[3], "2개 이동, 0개 이미 있음, 0개 남김");
    EXPECT_EQ(fields[4], In() + " → " + Out());
    EXPECT_EQ(fields[5], "되돌리지 않음");

    CliResult undo = RunCli({"undo"});
    EXPECT_EQ(undo.exitCode, 0) << undo.err;
    EXPECT_EQ(undo.out, "작업 1을(를) 되돌렸습니다: 파일 2개.\n");
    EXPECT_EQ(testing::ReadTree(In()), input);
    EXPECT_TRUE(testing::ReadTree(Out()).empty());
    EXPECT_EQ(Fields(RunCli({"history"}).out).back(), "되돌림\n");

    CliResult again = RunCli({"undo", "1"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "작업 1은(는) 이미 되돌렸습니다.\n");
    CliResult none = RunCli({"undo"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "되돌릴 작업이 없습니다.\n");
    // An id that is not a number is a usage error (2), unlike a refused undo (1).
    EXPECT_EQ(RunCli({"undo", "x"}).exitCode, 2);  // a usage error
}

// A copy whose output was changed since: the changed file is kept and named, exit 2.
TEST_F(HistoryCommands, AnUndoThatKeepsAFileNamesItAndExitsWithTwo) {
    ASSERT_EQ(RunCli({"copy"}).exitCode, 0);
    // Changing a copied file after the run makes the undo keep it, while the unchanged b.txt is
    // still removed.
    testing::WriteFile(Out("a.txt"), "edited after the copy");
    CliResult undo = RunCli({"undo"});
    EXPECT_EQ(undo.exitCode, 2);
    EXPECT_EQ(undo.out, "작업 1을(를) 되돌렸습니다: 파일 1개, 남겨 둔 파일 1개.\n");
    EXPECT_EQ(undo.err, Out("a.txt") + ": 작업 뒤에 바뀐 파일이라 남겨 둠\n");
    EXPECT_FALSE(fs::exists(Out("b.txt")));
}

// Without a history that can be written no run starts: exit 1, naming the file and the reason.
TEST_F(HistoryCommands, NoRunStartsWithoutAWritableHistory) {
    // A plain file where the state folder must go keeps the history from being created, so the
    // copy is refused before the output folder exists.
    testing::WriteFile(config_.Path() + "/state/sorvane", "a file where the folder should be");
    CliResult copy = RunCli({"copy"});
    EXPECT_EQ(copy.exitCode, 1);
    EXPECT_NE(copy.err.find(config_.Path() + "/state/sorvane/history.sqlite"), std::string::npos)
        << copy.err;
    EXPECT_NE(copy.err.find("작업 기록을 쓸 수 없어"), std::string::npos) << copy.err;
    EXPECT_FALSE(fs::exists(Out()));
    EXPECT_EQ(RunCli({"history"}).exitCode, 1);
}

// Names with control characters: the text output shows them escaped, the JSON output exactly.
TEST_F(HistoryCommands, NamesReachTheTerminalEscapedAndJsonExactly) {
    // The input folder's name holds a tab, ESC and BEL, which form a terminal title sequence.
    const std::string input = Below("in\t\x1b]0;title\a", "");
    testing::WriteFile(input + "/line\nbreak.txt", "first");
    SettingsStore().WriteString(setting::kInputDirectory, input);
    ASSERT_EQ(RunCli({"copy"}).exitCode, 0);
    testing::WriteFile(Out("line\nbreak.txt"), "edited after the copy");

    // ESC and BEL are shown as \x1b and \x07, and the tab as \t.
    const std::string escapedInput = Below("in\\t\\x1b]0;title\\x07", "");
    CliResult text = RunCli({"history"});
    EXPECT_EQ(Fields(text.out)[4], escapedInput + " → " + Out());

    CliResult json = RunCli({"history", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json run = nlohmann::json::parse(json.out);
    EXPECT_EQ(run["id"], 1);
    EXPECT_EQ(run["mode"], "copy");
    EXPECT_EQ(run["input"], input);
    EXPECT_EQ(run["output"], Out());
    EXPECT_EQ(run["placed"], 1);
    EXPECT_EQ(run["left"], 0);
    EXPECT_EQ(run["undone"], false);
    EXPECT_TRUE(run["ended"].is_string());
    // A misspelled option is a usage error.
    EXPECT_EQ(RunCli({"history", "--jsn"}).exitCode, 2);

    CliResult undo = RunCli({"undo"});
    EXPECT_EQ(undo.exitCode, 2);
    // The kept file's name shows its line break escaped on standard error.
    EXPECT_EQ(undo.err, Out("line\\nbreak.txt") + ": 작업 뒤에 바뀐 파일이라 남겨 둠\n");
}

}  // namespace
}  // namespace sorvane
