// The command lines of preview, copy, move and exif through the real sorvane-cli: one-off
// options that never reach the settings file, the usage errors that name what was wrong, JSON
// Lines that a JSON parser reads back, and text that is safe on a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestJpeg.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::CliResult;
using testing::RunCli;
using Words = std::vector<std::string>;

// Every line of JSON Lines output, parsed; a line that is not valid JSON (or not UTF-8) fails.
std::vector<json> JsonLines(const std::string& text) {
    std::vector<json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        try {
            objects.push_back(json::parse(line));
        } catch (const json::exception& error) {
            ADD_FAILURE() << error.what() << " in: " << line;
        }
    }
    return objects;
}

// The exact bytes of a path field: its "_bytes" twin percent-decoded where there is one.
std::string PathBytes(const json& object, const std::string& field) {
    if (!object.contains(field + "_bytes")) return object.at(field).get<std::string>();
    const std::string encoded = object.at(field + "_bytes").get<std::string>();
    std::string bytes;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            bytes += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += encoded[i];
        }
    }
    return bytes;
}

class OneOffOptions : public ::testing::Test {
protected:
    OneOffOptions() {
        // What the window stored: other folders, another rule. The one-off options must win for
        // their run and leave all of it as it was.
        SettingsStore store;
        store.WriteString(setting::kInputDirectory, temp_ / "stored-in");
        store.WriteString(setting::kOutputDirectory, temp_ / "stored-out");
        store.WriteDword(setting::kFolderCreateOption, 0);
        fs::create_directories(temp_ / "stored-in/sub");
        fs::create_directories(temp_ / "stored-out");
        settingsFile_ = config_.Path() + "/sorvane/registry.reg";
        stored_ = testing::ReadFile(settingsFile_);
    }
    ~OneOffOptions() override {
        EXPECT_EQ(testing::ReadFile(settingsFile_), stored_) << "the settings file changed";
    }

    std::string In(const std::string& name = "") const { return temp_ / ("in/" + name); }
    std::string Out() const { return temp_ / "out"; }
    void Photo(const std::string& name, const std::string& dateTime) {
        testing::WriteJpeg(In(name), testing::Photo(dateTime, name));
    }
    Words Run(Words words) const {
        words.insert(words.end(), {"--input", In(), "--output=" + Out()});
        return words;
    }

    testing::ScopedConfigHome config_;
    testing::TempFolder temp_;
    std::string settingsFile_;
    std::string stored_;
};

TEST_F(OneOffOptions, WrongCommandLinesAreUsageErrorsThatNameWhatWasWrong) {
    struct Case {
        Words words;
        const char* named;  // what standard error must name
    };
    const Case cases[] = {
        {{"preview", "--bogus"}, "unknown option '--bogus'"},
        {{"copy", "-x"}, "unknown option '-x'"},
        {{"move", "--input"}, "--input needs a value"},
        {{"preview", "--json=yes"}, "--json takes no value"},
        {{"copy", "--set", "FOLDER_CREATE_OPTION"}, "--set takes NAME=VALUE, not 'FOLDER_CREATE_OPTION'"},
        {{"preview", "now"}, "preview takes no argument 'now'"},
        {{"exif", "--json"}, "exif needs at least one file"},
        {{"exif", "--fast", "a.jpg"}, "unknown option '--fast'"},
        {{"list", "--json"}, "list takes no argument '--json'"},
        {{"rules", "--all"}, "rules has no '--all'"},
    };
    for (const Case& c : cases) {
        const CliResult result = RunCli(c.words);
        EXPECT_EQ(result.exitCode, 2) << c.named;
        EXPECT_EQ(result.out, "") << c.named;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("usage: sorvane-cli"), std::string::npos) << c.named;
    }
}

// A value --set cannot take fails as `set` fails, word for word, and nothing runs.
TEST_F(OneOffOptions, BadValuesFailAsSetFails) {
    Photo("a.jpg", "2017:06:25 10:00:00");
    const std::pair<std::string, std::string> values[] = {
        {"FOLDER_CREATE_OPTION", "abc"},
        {"FOLDER_CREATE_OPTION", "-1"},
        {"CLOCK_SHIFT_MINUTES", "99999999999"},
        {"RETOUCH_PROGRAM", std::string(255, 'x')},
        {"NO_SUCH_SETTING", "1"},
    };
    for (const auto& [name, value] : values) {
        const CliResult set = RunCli({"set", name, value});
        ASSERT_EQ(set.exitCode, 1) << name;
        ASSERT_NE(set.err, "") << name;
        for (const char* command : {"preview", "copy", "move"}) {
            const CliResult oneOff = RunCli(Run({command, "--set", name + "=" + value}));
            EXPECT_EQ(oneOff.exitCode, 1) << command << " " << name;
            EXPECT_EQ(oneOff.err, set.err) << command << " " << name;
            EXPECT_EQ(oneOff.out, "") << command << " " << name;
        }
    }
    EXPECT_FALSE(fs::exists(Out()));
    EXPECT_TRUE(fs::exists(In("a.jpg")));
}

// The run uses the one-off folders and values to its end, the clean-up of empty folders
// included, the later of two values for a setting winning; the stored ones are never touched.
TEST_F(OneOffOptions, OneOffValuesHoldForTheirRunAlone) {
    Photo("sub/a.jpg", "2017:06:25 10:00:00");
    Photo("b.jpg", "2017:06:26 10:00:00");
    const std::string relativeInput = fs::relative(In(), fs::current_path()).string() + "/";
    const CliResult move = RunCli({"move", "--input=" + relativeInput, "--output", Out(), "--set",
                                   "FOLDER_CREATE_OPTION=0", "--set=FOLDER_CREATE_OPTION=19",
                                   "--set", "DELETE_EMPTY_DIRECTORY=1"});
    EXPECT_EQ(move.exitCode, 0) << move.err;
    EXPECT_EQ(testing::ReadTree(Out()),
              (testing::FileTree{{"a.jpg", testing::ReadFile(Out() + "/a.jpg")},
                                 {"b.jpg", testing::ReadFile(Out() + "/b.jpg")}}));
    EXPECT_FALSE(fs::exists(In("sub")));                   // the one-off input was cleaned up
    EXPECT_TRUE(fs::exists(temp_ / "stored-in/sub"));      // the stored one was not looked at
    EXPECT_TRUE(fs::is_empty(temp_ / "stored-out"));
}

// Names may hold tabs, line breaks, escape sequences and bytes that are not UTF-8: every line of
// --json is still JSON, and every path can be had back byte for byte.
TEST_F(OneOffOptions, JsonLinesCarryEveryNameLosslessly) {
    const std::string names[] = {"tab\there.jpg", "line\nbreak.jpg", "esc\x1b[31mred.jpg",
                                 "latin1-caf\xe9.jpg", "사진.jpg"};
    for (const std::string& name : names) Photo(name, "2017:06:25 10:00:00");
    // Listed after its namesake in the top folder, it finds the name taken.
    const std::string twin = In("폴더/사진.jpg");
    testing::WriteJpeg(twin, testing::Photo("2017:06:25 12:00:00", "other"));

    const CliResult preview = RunCli(Run({"preview", "--json"}));
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    std::vector<json> rows = JsonLines(preview.out);
    ASSERT_EQ(rows.size(), std::size(names) + 2);
    EXPECT_EQ(rows.back(), json::parse(R"({"summary": {"files": 6, "planned": 5,
        "already_there": 0, "collisions": 1, "left": 0}})"));
    rows.pop_back();
    std::set<std::string> sources;
    for (const json& row : rows) {
        const std::string source = PathBytes(row, "source");
        sources.insert(source);
        EXPECT_EQ(PathBytes(row, "target"),
                  Out() + "/2017-06-25/" + fs::path(source).filename().string());
        EXPECT_EQ(row.at("date"), source == twin ? "2017-06-25T12:00:00" : "2017-06-25T10:00:00");
        EXPECT_EQ(row.at("dated_by"), "capture");
        EXPECT_EQ(row.at("state"), source == twin ? "collision" : "planned");
        EXPECT_EQ(row.contains("source_bytes"), source.ends_with("caf\xe9.jpg"));
    }
    std::set<std::string> expected;
    for (const std::string& name : names) expected.insert(In(name));
    expected.insert(twin);
    EXPECT_EQ(sources, expected);

    const CliResult copy = RunCli(Run({"copy", "--json"}));
    EXPECT_EQ(copy.exitCode, 2) << copy.err;  // the twin stays behind
    rows = JsonLines(copy.out);
    ASSERT_EQ(rows.size(), std::size(names) + 2);
    EXPECT_EQ(rows.back(), json::parse(R"({"summary": {"files": 6, "copied": 5,
        "already_there": 0, "left": 1, "reasons": {"collision": 1}}})"));
    rows.pop_back();
    for (const json& row : rows) {
        if (row.at("state") == "left") {
            EXPECT_EQ(row.at("reason"), "collision");
            EXPECT_EQ(PathBytes(row, "source"), twin);
            continue;
        }
        EXPECT_EQ(row.at("state"), "copied");
        EXPECT_EQ(testing::ReadFile(PathBytes(row, "target")),
                  testing::ReadFile(PathBytes(row, "source")));
    }
}

TEST_F(OneOffOptions, ExifJsonGivesTheValuesTheProgramReads) {
    testing::TestPhoto photo = testing::Photo("2017:06:25 09:08:07", "x");
    photo.make = "Canon";
    photo.model = "EOS\t5D";
    const std::string path = In("tab\tand caf\xe9.jpg");
    testing::WriteJpeg(path, photo);
    const CliResult exif = RunCli({"exif", path, "--json"});
    ASSERT_EQ(exif.exitCode, 0) << exif.err;
    const std::vector<json> objects = JsonLines(exif.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(PathBytes(objects[0], "file"), path);
    EXPECT_EQ(objects[0].at("read"), true);
    EXPECT_EQ(objects[0].at("date_time"), "2017:06:25 09:08:07");
    EXPECT_EQ(objects[0].at("maker"), "Canon");
    EXPECT_EQ(objects[0].at("model"), "EOS\t5D");
}

// In the text output no name reaches the terminal raw: control characters and bytes that are
// not UTF-8 are escaped, and each row keeps its four tab-separated columns on one line.
TEST_F(OneOffOptions, TextOutputEscapesWhatANameCouldDoToATerminal) {
    Photo("esc\x1b]0;title\x07.jpg", "2017:06:25 10:00:00");
    Photo("two\nlines\tand\xff.jpg", "2017:06:26 10:00:00");
    const CliResult preview = RunCli(Run({"preview"}));
    ASSERT_EQ(preview.exitCode, 0) << preview.err;
    std::istringstream lines(preview.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u);  // two rows and the result line
    for (const std::string& row : rows) {
        for (const char byte : row)
            EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 && byte != '\t') << row;
    }
    EXPECT_EQ(rows[0].rfind(In("esc\\x1b]0;title\\x07.jpg") + "\t", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].rfind(In("two\\nlines\\tand\\xff.jpg") + "\t", 0), 0u) << rows[1];
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), '\t'), 3);
}

}  // namespace
}  // namespace sorvane
