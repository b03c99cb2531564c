// The manual pages and the package's texts: every command and setting of the program's tables is
// described, and the version of the build is the one they carry.
#include <gtest/gtest.h>

#include <string>

#include "cli/CommandLine.h"
#include "settings/SettingNames.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

std::string ManualSource(const std::string& page) {
    return testing::ReadFile(testing::SourceDir() + "/docs/man/" + page + ".scd");
}

// The text of a section of an scdoc page, from its heading to the next one.
std::string Section(const std::string& page, const std::string& heading) {
    const size_t start = page.find("\n# " + heading + "\n");
    if (start == std::string::npos) return "";
    return page.substr(start, page.find("\n# ", start + 1) - start);
}

TEST(ManualPages, DescribeEveryCommandAndEverySetting) {
    const std::string page = ManualSource("sorvane-cli.1");
    const std::string commands = Section(page, "COMMANDS");
    for (const cli::Command& command : cli::Commands())
        EXPECT_NE(commands.find("*" + std::string(command.name) + "*"), std::string::npos)
            << command.name;

    const std::string settings = Section(page, "SETTINGS");
    const std::string window = ManualSource("sorvane.1");
    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = definitions[i].name;
        const std::string kind = definitions[i].kind == SettingKind::Text ? "text" : "dword";
        EXPECT_NE(settings.find("\n*" + name + "* (" + kind + ", "), std::string::npos) << name;
        EXPECT_NE(window.find(name), std::string::npos) << name << " in sorvane(1)";
    }
}

TEST(ManualPages, CarryTheVersionOfTheBuildAsDoTheChangelogAndTheAppStreamData) {
    const std::string version = SORVANE_VERSION;
    for (const char* page : {"sorvane.1", "sorvane-cli.1"}) {
        const std::string built = testing::ReadFile(testing::BuiltFile("packaging/man/") + page);
        EXPECT_NE(built.find("\"Sorvane " + version + "\""), std::string::npos) << page;
    }
    const std::string changelog = testing::ReadFile(testing::BuiltFile("packaging/changelog"));
    EXPECT_EQ(changelog.rfind("sorvane (" + version + ") ", 0), 0u);
    const std::string appstream =
        testing::ReadFile(testing::BuiltFile("packaging/org.tarneltools.sorvane.metainfo.xml"));
    EXPECT_NE(appstream.find("<release version=\"" + version + "\" date=\"" SORVANE_RELEASE_DATE
                             "\"/>"),
              std::string::npos);
}

TEST(ManualPages, TheUsagePointsToThem) {
    const testing::CliResult help = testing::RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("man sorvane-cli"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace sorvane
