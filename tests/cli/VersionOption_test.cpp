#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CliProcess.h"

namespace sorvane {
namespace {

using testing::CliResult;
using testing::RunCli;

// What the package check runs from the installed place: the version of this build.
TEST(VersionOption, PrintsTheProgramsVersionAndNothingElse) {
    CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("sorvane-cli ") + SORVANE_VERSION + "\n");
    EXPECT_EQ(version.err, "");

    CliResult extra = RunCli({"--version", "list"});
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_EQ(extra.out, "");
    EXPECT_NE(extra.err.find("usage: sorvane-cli"), std::string::npos);
}

}  // namespace
}  // namespace sorvane
