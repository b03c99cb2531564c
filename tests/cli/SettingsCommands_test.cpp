/*
 * Drives sorvane-cli's list, get and set against a private config home. It checks the settings
 * table's order, kinds and defaults, what values each kind takes, and that refused or unwritable
 * sets leave the stored file as it was. A text setting takes at most 254 bytes, a dword a plain
 * decimal from 0 to 4294967295. CLOCK_SHIFT_MINUTES is the exception: it is signed and bounded at
 * ten years. Refusals exit 1 with a message on standard error. Malformed command lines exit 2 with
 * the usage text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/DateInName.h"
#include "platform/RegistryFile.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyBindMount.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::CliResult;
using testing::RunCli;
using Words = std::vector<std::string>;

// Zero or negative times give an empty string. Here it builds 85 × "가", three UTF-8 bytes each, so
// 255 bytes.
std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class SettingsCommands : public ::testing::Test {
protected:
    // Only standard output is returned, trailing newline included; the exit code is not looked at.
    std::string Get(const std::string& name) { return RunCli({"get", name}).out; }

    testing::ScopedConfigHome config_;
};

TEST_F(SettingsCommands, ListShowsEverySettingWithItsDefault) {
    CliResult list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0);
    // Each line is name, kind and default, tab-separated and in table order. Text settings with an
    // empty default end in a bare tab.
    EXPECT_EQ(list.out,
              "INPUT_DIRECTORY\ttext\t\n"
              "OUTPUT_DIRECTORY\ttext\t\n"
              "FOLDER_CREATE_OPTION\tdword\t0\n"
              "ADD_WEEKDAY\tdword\t0\n"
              "ADD_SHOOT_TIME\tdword\t0\n"
              "ADD_F_TO_FILENAME\tdword\t0\n"
              "ADD_D_TO_FILENAME\tdword\t0\n"
              "APPLY_ADVANCED_OPTION\tdword\t0\n"
              "DELETE_EMPTY_DIRECTORY\tdword\t0\n"
              "VERSION\ttext\t\n"
              "SEARCH_ALL_TYPE\tdword\t0\n"
              "CHECK_PS_RETOUCHED\tdword\t0\n"
              "RETOUCH_PROGRAM\ttext\tPhotoshop\n"
              "CHECK_EXIF_EXISTENCE\tdword\t0\n"
              "COMBO_EXIF_EXIST_TOGGLE\tdword\t0\n"
              "IGNORE_DIRECTORY\ttext\t\n"
              "SAMPLE_FILE_NAME\ttext\tDSC_1234\n"
              "KEEP_COMPANIONS\tdword\t1\n"
              "DATE_FROM_NAME\tdword\t1\n"
              "NAME_DATE_PATTERN\ttext\t\n"
              "NUMBER_COLLISIONS\tdword\t0\n"
              "CLOCK_SHIFT_MINUTES\tdword\t0\n"
              "CLOCK_SHIFT_MODEL\ttext\t\n"
              "SKIP_KNOWN_FILES\tdword\t1\n");
}

// These are edges that must be taken: the top dword value, UTF-8 and backslashes kept verbatim, an
// empty text, and a text of 254 bytes.
TEST_F(SettingsCommands, SetStoresWithTheKindOfTheName) {
    struct Case {
        std::string name, value;
    } cases[] = {
        {"FOLDER_CREATE_OPTION", "5"},
        {"SEARCH_ALL_TYPE", "4294967295"},
        {"INPUT_DIRECTORY", "/사진/2017 여름"},
        {"IGNORE_DIRECTORY", "back\\w+up$"},
        {"RETOUCH_PROGRAM", ""},
        {"OUTPUT_DIRECTORY", std::string(254, 'o')},
    };
    for (const Case& c : cases) {
        CliResult set = RunCli({"set", c.name, c.value});
        EXPECT_EQ(set.exitCode, 0) << c.name << ": " << set.err;
        EXPECT_EQ(Get(c.name), c.value + "\n");
    }
    EXPECT_NE(RunCli({"list"}).out.find("FOLDER_CREATE_OPTION\tdword\t5\n"), std::string::npos);
}

TEST_F(SettingsCommands, RefusedValuesChangeNothing) {
    ASSERT_EQ(RunCli({"set", "FOLDER_CREATE_OPTION", "7"}).exitCode, 0);
    ASSERT_EQ(RunCli({"set", "INPUT_DIRECTORY", "/in"}).exitCode, 0);
    std::string before = RunCli({"list"}).out;
    // Names are exact and case-sensitive. A dword refuses a sign, a space, a suffix, an empty
    // value and 4294967296. Text length counts bytes, not characters, so 85 three-byte characters
    // fail like 255 ASCII ones. Unknown names fail for get too.
    std::vector<Words> refused = {
        {"set", "NO_SUCH_SETTING", "1"},
        {"get", "NO_SUCH_SETTING"},
        {"set", "input_directory", "/x"},
        {"set", "FOLDER_CREATE_OPTION", "abc"},
        {"set", "FOLDER_CREATE_OPTION", "-1"},
        {"set", "FOLDER_CREATE_OPTION", "4294967296"},
        {"set", "FOLDER_CREATE_OPTION", "5x"},
        {"set", "FOLDER_CREATE_OPTION", ""},
        {"set", "FOLDER_CREATE_OPTION", " 5"},
        {"set", "FOLDER_CREATE_OPTION", "+5"},
        {"set", "RETOUCH_PROGRAM", std::string(255, 'i')},
        {"set", "RETOUCH_PROGRAM", Repeated("가", 85)},  // 255 bytes in 85 characters
        {"set", "INPUT_DIRECTORY", std::string(4096, 'i')},
    };
    for (const Words& words : refused) {
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 1) << words[0] << " " << words[1];
        EXPECT_FALSE(result.err.empty()) << words[1];
        EXPECT_TRUE(result.out.empty()) << words[1];
    }
    // The earlier 7 and /in survive every refusal.
    EXPECT_EQ(RunCli({"list"}).out, before);
}

// A clock shift may go back: the one signed setting takes a minus, stored as the four bytes of
// its two's complement, and is shown with its sign. Every other number refuses one. It goes no
// further than ten years either way.
TEST_F(SettingsCommands, TheSignedSettingTakesAndShowsNegativeNumbers) {
    // Bytes are stored low first. -90 is 0xFFFFFFA6, giving a6,ff,ff,ff. 5256000 is 0x00503340,
    // giving 40,33,50,00, and its negative 0xFFAFCCC0 gives c0,cc,af,ff. 5256000 minutes is 3650
    // days of 1440 minutes.
    struct Case {
        std::string value;
        std::string storedBytes;
    } cases[] = {
        {"-90", "a6,ff,ff,ff"},     {"90", "5a,00,00,00"}, {"-5256000", "c0,cc,af,ff"},
        {"5256000", "40,33,50,00"}, {"-0", "00,00,00,00"},
    };
    for (const Case& c : cases) {
        CliResult set = RunCli({"set", "CLOCK_SHIFT_MINUTES", c.value});
        EXPECT_EQ(set.exitCode, 0) << c.value << ": " << set.err;
        // -0 is stored as zero and read back without its sign.
        EXPECT_EQ(Get("CLOCK_SHIFT_MINUTES"), (c.value == "-0" ? "0" : c.value) + "\n");
        EXPECT_NE(testing::ReadFile(RegistryFile::DefaultPath())
                      .find("\"CLOCK_SHIFT_MINUTES\"=hex:" + c.storedBytes + "\n"),
                  std::string::npos)
            << c.value;
    }
    ASSERT_EQ(RunCli({"set", "CLOCK_SHIFT_MINUTES", "-90"}).exitCode, 0);
    EXPECT_NE(RunCli({"list"}).out.find("CLOCK_SHIFT_MINUTES\tdword\t-90\n"), std::string::npos);

    // One past either bound, values beyond 32 bits, and any form other than an optional single
    // minus before digits all get the same range message.
    for (const char* refused : {"5256001", "-5256001", "999999999", "2147483648", "-2147483649",
                                "--1", "-", "+5", " -5", "-5x", "- 5", ""}) {
        CliResult result = RunCli({"set", "CLOCK_SHIFT_MINUTES", refused});
        EXPECT_EQ(result.exitCode, 1) << refused;
        EXPECT_EQ(result.err,
                  "sorvane-cli: CLOCK_SHIFT_MINUTES takes a number from -5256000 to 5256000\n")
            << refused;
    }
    // Every refusal left the -90 set above in place.
    EXPECT_EQ(Get("CLOCK_SHIFT_MINUTES"), "-90\n");
    // An unsigned setting refuses a minus with its own range, 0 to 4294967295.
    EXPECT_EQ(RunCli({"set", "FOLDER_CREATE_OPTION", "-1"}).err,
              "sorvane-cli: FOLDER_CREATE_OPTION takes a number from 0 to 4294967295\n");
}

// The user's shape of names is stored only when it names a full date, else refused with why.
TEST_F(SettingsCommands, TheNamesShapeIsRefusedWithoutAFullDate) {
    // A shape naming year, month, day and time is stored. IMG_hhmmss has no date, so it is refused
    // with the text NameDatePatternProblem gives, and the stored shape is kept. An empty value
    // clears it.
    EXPECT_EQ(RunCli({"set", "NAME_DATE_PATTERN", "*_YYYYMMDD-hhmmss*"}).exitCode, 0);
    CliResult refused = RunCli({"set", "NAME_DATE_PATTERN", "IMG_hhmmss"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "sorvane-cli: " + NameDatePatternProblem("IMG_hhmmss") + "\n");
    EXPECT_EQ(Get("NAME_DATE_PATTERN"), "*_YYYYMMDD-hhmmss*\n");
    EXPECT_EQ(RunCli({"set", "NAME_DATE_PATTERN", ""}).exitCode, 0);
    EXPECT_EQ(Get("NAME_DATE_PATTERN"), "\n");
}

// Say a run through sudo left the settings file to root: the user's set must fail, say why, and
// leave the file, with every other setting in it, as it was.
TEST_F(SettingsCommands, ASetThatCannotBeWrittenFailsAndSaysWhy) {
    ASSERT_EQ(RunCli({"set", "INPUT_DIRECTORY", "/in"}).exitCode, 0);
    std::string path = RegistryFile::DefaultPath();
    std::string before = testing::ReadFile(path);
    testing::TempFolder shared;  // where the user nobody may write its error output
    // The shared folder is open to all so the user nobody can write its error output there.
    chmod(shared.Path().c_str(), 0777);
    // The config folders are opened to traversal, so nobody reaches the file. It then fails to
    // read it, and set refuses rather than write a file holding its one setting.
    chmod(config_.Path().c_str(), 0755);
    chmod((config_.Path() + "/sorvane").c_str(), 0755);
    testing::OtherUser nobody;
    if (!nobody.Problem().empty()) GTEST_SKIP() << nobody.Problem();
    int exitCode = nobody.Run("XDG_CONFIG_HOME=" + config_.Path() + " " +
                              nobody.Reachable(testing::CliPath()) + " set VERSION 1.1 2>" +
                              shared.Path() + "/err");
    // A negative code means the command never ran as nobody.
    ASSERT_GE(exitCode, 0) << "the command could not be run as nobody";
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(testing::ReadFile(shared.Path() + "/err"),
              "sorvane-cli: the setting could not be stored: " + path +
                  " could not be read (Permission denied); it is left as it is so that what it "
                  "holds is not lost\n");
    // The file is byte for byte as before, with INPUT_DIRECTORY still in it.
    EXPECT_EQ(testing::ReadFile(path), before);

    // Unlike the rules test, this one asserts the mount rather than skipping when it fails.
    testing::ReadOnlyBindMount readOnly(config_.Path() + "/sorvane");
    ASSERT_TRUE(readOnly.ReadOnly());
    CliResult result = RunCli({"set", "ADD_WEEKDAY", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "sorvane-cli: the setting could not be stored: " + path +
                              " could not be written (Read-only file system)\n");
}

TEST_F(SettingsCommands, UsageErrorsExitWithTwoAndTheUsageText) {
    // No words, an unknown command, extra words, and missing NAME or VALUE are all usage errors.
    // Standard output must stay empty, while --help prints the same usage to standard output and
    // exits 0.
    std::vector<Words> wrong = {{},
                                {"nonsense"},
                                {"list", "extra"},
                                {"get"},
                                {"get", "A", "B"},
                                {"set", "INPUT_DIRECTORY"},
                                {"set", "A", "B", "C"}};
    for (const Words& words : wrong) {
        CliResult result = RunCli(words);
        EXPECT_EQ(result.exitCode, 2) << (words.empty() ? "(nothing)" : words[0]);
        EXPECT_NE(result.err.find("usage: sorvane-cli"), std::string::npos);
        EXPECT_TRUE(result.out.empty());
    }
    CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: sorvane-cli"), std::string::npos);
}

}  // namespace
}  // namespace sorvane
