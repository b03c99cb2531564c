/*
 * Runs the real sorvane-cli `rules` command against its own config home and checks the numbered
 * list it keeps, the positions and rules it refuses, and what happens when the file cannot be
 * written. Each test starts with no rules and builds its list through Add before acting on it.
 * `rules` alone prints one line per rule as a four-digit position from 0001, a tab, the pattern, a
 * tab and the replacement. Exit 0 means done, 1 a refused value or failed write with a message,
 * and 2 a malformed command line with the usage text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RegistryFile.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/ReadOnlyBindMount.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::CliResult;
using testing::RunCli;
using Words = std::vector<std::string>;

class RulesCommand : public ::testing::Test {
protected:
    // The exit code is only checked; the output is returned either way, so a failed listing shows
    // up in the comparison that follows.
    std::string List() {
        CliResult list = RunCli({"rules"});
        EXPECT_EQ(list.exitCode, 0);
        return list.out;
    }
    // The ASSERT returns from Add alone, so the calling test goes on with the failure already
    // recorded.
    void Add(const std::string& pattern, const std::string& replacement) {
        CliResult added = RunCli({"rules", "add", pattern, replacement});
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }

    // Its Path holds the sorvane folder that the read-only test mounts over; a fresh one lists no
    // rules.
    testing::ScopedConfigHome config_;
};

TEST_F(RulesCommand, MaintainsTheOrderedList) {
    EXPECT_EQ(List(), "");
    Add("DSC_", "{date}_");
    Add("[a-z]+ (\\d)", "$1 {ID}");
    Add("IMG", "");
    Add("x", "y");
    // An empty replacement still leaves its tab, so IMG's line ends in "\t".
    EXPECT_EQ(List(),
              "0001\tDSC_\t{date}_\n0002\t[a-z]+ (\\d)\t$1 {ID}\n0003\tIMG\t\n0004\tx\ty\n");

    // Each step works on the list the one before left, so the order matters. Deleting 2 renumbers
    // IMG to 2 and x to 3; up 3 swaps x above IMG; down 1 puts x above DSC_; delete 3 drops IMG;
    // add appends at 0003.
    struct Step {
        Words words;
        std::string listAfter;
    } steps[] = {
        {{"delete", "2"}, "0001\tDSC_\t{date}_\n0002\tIMG\t\n0003\tx\ty\n"},
        {{"up", "3"}, "0001\tDSC_\t{date}_\n0002\tx\ty\n0003\tIMG\t\n"},
        {{"down", "1"}, "0001\tx\ty\n0002\tDSC_\t{date}_\n0003\tIMG\t\n"},
        {{"delete", "3"}, "0001\tx\ty\n0002\tDSC_\t{date}_\n"},
        {{"add", "new", "rule"}, "0001\tx\ty\n0002\tDSC_\t{date}_\n0003\tnew\trule\n"},
    };
    for (const Step& step : steps) {
        Words words = step.words;
        words.insert(words.begin(), "rules");
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 0) << step.words[0] << ": " << result.err;
        // Every step has a second word, so step.words[1] is always there.
        EXPECT_EQ(List(), step.listAfter) << step.words[0] << " " << step.words[1];
    }
}

TEST_F(RulesCommand, RefusesPositionsAndRulesItCannotTake) {
    Add("a", "1");
    Add("b", "2");
    std::string before = List();
    // Positions must be plain decimal digits from 1 to the count, here 2. So 0, 3, -1, "+2", " 2",
    // "2 " and "" are all refused. Up on the first rule and down on the last are refused too, as
    // are an empty pattern, a 251-byte pattern and a 255-byte replacement.
    std::vector<Words> refused = {
        {"rules", "delete", "0"},
        {"rules", "delete", "3"},
        {"rules", "delete", "x"},
        {"rules", "delete", "-1"},
        {"rules", "delete", ""},
        {"rules", "up", "1"},
        {"rules", "delete", " 2"},
        {"rules", "delete", "+2"},
        {"rules", "delete", "2 "},
        {"rules", "down", "2"},
        {"rules", "up", "9"},
        {"rules", "add", "", "x"},
        {"rules", "add", std::string(251, 'p'), "x"},
        {"rules", "add", "p", std::string(255, 'r')},
    };
    for (const Words& words : refused) {
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 1) << words[1] << " " << words[2];
        EXPECT_FALSE(result.err.empty()) << words[1] << " " << words[2];
    }
    // Not one refusal changed the list.
    EXPECT_EQ(List(), before);
    // At exactly 250 and 254 bytes the limits still take the rule.
    Add(std::string(250, 'p'), std::string(254, 'r'));  // the longest that fit

    // These are wrong word counts or an unknown subcommand: add needs two words, delete one, and
    // test three (see below). They are usage errors, exit 2, not refusals.
    for (const Words& words : std::vector<Words>{{"rules", "add", "only"},
                                                 {"rules", "delete"},
                                                 {"rules", "swap", "1"},
                                                 {"rules", "test", "a", "b"}}) {
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 2) << words[1];
        EXPECT_NE(result.err.find("usage: sorvane-cli"), std::string::npos);
    }
}

TEST_F(RulesCommand, RefusalsSayWhy) {
    Add("a", "1");
    Add("b", "2");
    struct Case {
        Words words;
        std::string message;
    } cases[] = {
        {{"rules", "add", "", "x"}, "sorvane-cli: a rule needs a pattern\n"},
        {{"rules", "add", std::string(251, 'p'), "x"},
         "sorvane-cli: a pattern holds at most 250 bytes\n"},
        {{"rules", "add", "p", std::string(255, 'r')},
         "sorvane-cli: a replacement holds at most 254 bytes\n"},
        {{"rules", "delete", "3"}, "sorvane-cli: there is no rule 3 (there are 2)\n"},
        {{"rules", "up", "x"}, "sorvane-cli: there is no rule x (there are 2)\n"},
        {{"rules", "up", "1"}, "sorvane-cli: the first rule cannot move up\n"},
        {{"rules", "down", "2"}, "sorvane-cli: the last rule cannot move down\n"},
    };
    // The whole standard error is compared. A position that is not a number, like "x", gets the
    // same "no rule" message as one out of range, with the count.
    for (const Case& c : cases) {
        CliResult result = RunCli(c.words);
        EXPECT_EQ(result.exitCode, 1) << c.words[1];
        EXPECT_EQ(result.err, c.message);
    }
}

// Every change that could not be written ends in failure, with the file and the system's reason.
TEST_F(RulesCommand, ChangesThatCannotBeWrittenFailAndSayWhy) {
    Add("a", "1");
    Add("b", "2");
    // The path is taken before the mount, and the expected message must name exactly this file.
    std::string path = RegistryFile::DefaultPath();
    testing::ReadOnlyBindMount readOnly(config_.Path() + "/sorvane");
    // Without the bind mount, which needs root, the write failures cannot be made, so the test is
    // skipped.
    if (!readOnly.ReadOnly()) GTEST_SKIP() << "no read-only bind mount here (needs root)";
    // The system's reason text comes in parentheses after the file name.
    const std::string message = "sorvane-cli: the rules could not be stored: " + path +
                                " could not be written (Read-only file system)\n";
    for (const Words& words : std::vector<Words>{{"rules", "add", "c", "3"},
                                                 {"rules", "delete", "1"},
                                                 {"rules", "up", "2"},
                                                 {"rules", "down", "1"}}) {
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 1) << words[1];
        EXPECT_EQ(result.err, message) << words[1];
    }
    // Each of the four changes failed before anything was stored; listing only reads, so it still
    // works under the mount.
    EXPECT_EQ(List(), "0001\ta\t1\n0002\tb\t2\n");
}

TEST_F(RulesCommand, TestTellsPassingAndRefusedRulesByExitCode) {
    // With sample DSC_1234, pattern DSC and replacement {model2}, the output must hold D600_1234:
    // only the matched DSC changes and _1234 is kept.
    CliResult passed = RunCli({"rules", "test", "DSC_1234", "DSC", "{model2}"});
    EXPECT_EQ(passed.exitCode, 0) << passed.out;
    EXPECT_NE(passed.out.find("D600_1234"), std::string::npos) << passed.out;

    struct Case {
        Words words;
        std::string messagePart;
    } refused[] = {
        {{"rules", "test", "", "DSC_", "x"}, "샘플 파일명을 입력하세요!"},
        {{"rules", "test", "DSC_1234", "([", "x"}, "정규표현식"},
    };
    for (const Case& c : refused) {
        CliResult result = RunCli(c.words);
        EXPECT_EQ(result.exitCode, 1) << c.words[3];
        EXPECT_NE(result.out.find(c.messagePart), std::string::npos) << result.out;
    }
    // Neither passing nor refused tests added a rule.
    EXPECT_EQ(List(), "");  // a test stores nothing
}

}  // namespace
}  // namespace sorvane
