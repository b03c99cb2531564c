#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "cli/ConsoleReporter.h"

namespace sorvane::cli {
namespace {

// Drives a reporter through a short run: range, one file, a message, the last file, completion.
void ShowRun(ConsoleReporter& reporter) {
    reporter.ShowRange(2);
    reporter.ShowPaths("/in/a.jpg", "/out/a.jpg");
    reporter.ShowProgress(1, 2);
    reporter.ShowMessage("message");
    reporter.ShowProgress(2, 2);
    reporter.ShowCompletion("done");
}

TEST(ConsoleReporter, WithoutATerminalPrintsOnlyMessagesAndTheCompletionLine) {
    std::ostringstream out, err;
    ConsoleReporter reporter(out, err, false);
    ShowRun(reporter);
    reporter.ReportPlanned(2, 1);
    reporter.EndBar();
    EXPECT_EQ(out.str(), "done\n");
    EXPECT_EQ(err.str(), "message\n");
}

TEST(ConsoleReporter, BarLineIsEndedBeforeEveryOtherLine) {
    std::ostringstream out, err;
    ConsoleReporter reporter(out, err, true);
    ShowRun(reporter);
    const std::string empty = "[" + std::string(40, ' ') + "]";
    const std::string half = "[" + std::string(20, '#') + std::string(20, ' ') + "]";
    const std::string full = "[" + std::string(40, '#') + "]";
    EXPECT_EQ(err.str(), "\r" + empty + " 0/2\r" + half + " 1/2\nmessage\n\r" + full + " 2/2\n");
    EXPECT_EQ(out.str(), "done\n");
}

// While the input is scanned the bar's line counts the files found, at most every few
// milliseconds but always from the first; the bar then takes the line whole.
TEST(ConsoleReporter, CountsTheFilesFoundOnTheBarLineUntilTheBarTakesIt) {
    std::ostringstream out, err;
    ConsoleReporter reporter(out, err, true);
    for (int found = 1; found <= 1000; ++found) reporter.ReportScanned(found);
    reporter.ShowRange(2);
    reporter.ShowProgress(2, 2);
    reporter.EndBar();
    const std::string shown = err.str();
    EXPECT_EQ(shown.rfind("\r파일을 찾는 중입니다 (1개 찾음)", 0), 0u) << shown;
    EXPECT_LT(std::count(shown.begin(), shown.end(), '\r'), 100);  // not one line per file
    const std::string barStart = "\r\x1b[K\r[" + std::string(40, ' ') + "] 0/2";
    EXPECT_NE(shown.find(barStart), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 5), " 2/2\n");
    EXPECT_TRUE(out.str().empty());

    std::ostringstream quietOut, quietErr;
    ConsoleReporter quiet(quietOut, quietErr, false);
    quiet.ReportScanned(1);
    quiet.EndBar();
    EXPECT_TRUE(quietErr.str().empty());
}

}  // namespace
}  // namespace sorvane::cli
