#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sorvane::cli
