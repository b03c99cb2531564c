/*
 * Exercises RegistryDocument, which holds keys of named, typed byte values and converts them to
 * and from the text of a registry export. Parse reads text into keys, accepting both REGEDIT4 text
 * and UTF-16 exports with a byte-order mark, skipping damaged lines and recording in Coverage how
 * many bytes it kept and dropped; an optional home key receives values that come before any
 * readable key line. Serialize writes the REGEDIT4 form, and FindKey and FindValue look keys and
 * values up by name. The tests check round trips, exact output, recovery from damage and that any
 * input at all parses and serializes stably.
 */
#include "platform/RegistryDocument.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace std::string_literals;

// CreateKey returns a reference to the key, so the value is appended to the key inside the
// document.
RegistryDocument DocumentWith(const std::string& keyPath, const RegistryValue& value) {
    RegistryDocument document;
    document.CreateKey(keyPath).values.push_back(value);
    return document;
}

TEST(RegistryDocumentTest, EveryKindOfValueSurvivesTheRoundTrip) {
    const std::string key = "Software\\TarnelTools\\Sorvane";
    const RegistryValue cases[] = {
        {"INPUT_DIRECTORY", kRegSz, "/home/me/사진\0"s},
        {"EMPTY", kRegSz, "\0"s},
        {"QUOTES", kRegSz, "a\"b\\c\0"s},
        {"LINES", kRegSz, "one\r\ntwo\ttab\0"s},
        {"NOT_UTF8", kRegSz, "\xff\xfe\x80name\0"s},
        {"NO_TERMINATOR", kRegSz, "abc"},
        {"INNER_ZERO", kRegSz, "a\0b\0"s},
        {"NUMBER", kRegBinary, "\x03\x00\x00\x00"s},
        {"LONG_BINARY", kRegBinary, std::string(8, '\x7f')},
        {"DWORD", kRegDword, "\x0a\x00\x00\x80"s},
        {"EXPAND", kRegExpandSz, "%HOME%\0"s},
        {"ODD_TYPE", 0x1b, "xy"},
        {"0001[a-z]+\\d \"{x}\"", kRegSz, "{date}_\0"s},
        {"", kRegSz, "default\0"s},
    };
    // Each value goes alone through Serialize and then Parse and must come back with the same type
    // and the same bytes, including bytes that are not UTF-8, missing or inner terminators, an
    // empty name for the default value and a type without a named constant.
    for (const RegistryValue& value : cases) {
        RegistryDocument read = RegistryDocument::Parse(DocumentWith(key, value).Serialize());
        const RegistryKey* readKey = read.FindKey(key);
        ASSERT_NE(readKey, nullptr) << value.name;
        const RegistryValue* readValue = readKey->FindValue(value.name);
        ASSERT_NE(readValue, nullptr) << value.name;
        EXPECT_EQ(readValue->type, value.type) << value.name;
        EXPECT_EQ(readValue->data, value.data) << value.name;
    }
}

// Strings are written quoted without their terminator, binary as comma-separated hex bytes, and a
// dword as the number its four bytes make with the least significant first, so bytes 10 00 00 00
// become dword:00000010.
TEST(RegistryDocumentTest, WritesTheRegistryExportSyntax) {
    RegistryDocument document;
    RegistryKey& key = document.CreateKey("Software\\TarnelTools\\Sorvane");
    key.values.push_back({"OUTPUT_DIRECTORY", kRegSz, "/out\0"s});
    key.values.push_back({"ADD_WEEKDAY", kRegBinary, "\x01\0\0\0"s});
    key.values.push_back({"OTHER", kRegDword, "\x10\0\0\0"s});
    EXPECT_EQ(document.Serialize(),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane]\n"
              "\"OUTPUT_DIRECTORY\"=\"/out\"\n"
              "\"ADD_WEEKDAY\"=hex:01,00,00,00\n"
              "\"OTHER\"=dword:00000010\n");
}

TEST(RegistryDocumentTest, DamagedLinesAreSkippedAndTheRestIsRead) {
    RegistryDocument document = RegistryDocument::Parse(
        "REGEDIT4\n"
        "[HKEY_CURRENT_USER\\Software\\A]\n"
        "\"GOOD\"=\"yes\"\n"
        "\"BROKEN=\"no\n"
        "\"BAD_HEX\"=hex:zz,01\n"
        "\"BAD_DWORD\"=dword:12\n"
        "garbage without quotes\n"
        "[HKEY_LOCAL_MACHINE\\Software\\A]\n"
        "\"ELSEWHERE\"=\"x\"\n"
        "[HKEY_CURRENT_USER\\Software\\A\n"
        "\"AFTER_BROKEN_KEY_LINE_ELSEWHERE\"=\"x\"\n"
        "[hkey_current_user\\software\\a]  \r\n"
        "\"CONTINUED\"=hex:01,\\\n"
        "  02\r\n"
        "\"TRAILING_BLANKS\"=\"t\" \t\n");
    // The lookup ignores case: the lower-case key line near the end, with trailing blanks and a
    // carriage return, continues the same key.
    const RegistryKey* key = document.FindKey("SOFTWARE\\a");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->FindValue("GOOD"), nullptr);
    // Data of a string value is stored with its terminating zero byte.
    EXPECT_EQ(key->FindValue("GOOD")->data, "yes\0"s);
    // Each of these names sits on a damaged line or under a key line that is not in
    // HKEY_CURRENT_USER or is not whole, so none reaches the key.
    for (const char* name :
         {"BROKEN", "BAD_HEX", "BAD_DWORD", "ELSEWHERE", "AFTER_BROKEN_KEY_LINE_ELSEWHERE"})
        EXPECT_EQ(key->FindValue(name), nullptr) << name;
    ASSERT_NE(key->FindValue("CONTINUED"), nullptr);
    // A trailing backslash joins the next line to the hex list, and the leading blanks and the
    // carriage return of that line are ignored, giving the bytes 01 02.
    EXPECT_EQ(key->FindValue("CONTINUED")->data, "\x01\x02");
    ASSERT_NE(key->FindValue("TRAILING_BLANKS"), nullptr);
    // The key line missing its closing bracket did not make a key whose name carries the line
    // break.
    EXPECT_EQ(document.FindKey("Software\\A\n"), nullptr);
}

constexpr const char* kApplicationKey = "Software\\TarnelTools\\Sorvane";
constexpr const char* kRuleKey = "Software\\TarnelTools\\Sorvane\\Regex";

// The values of a key as "name=text" lines, in storage order.
std::vector<std::string> ValuesOf(const RegistryDocument& document, const std::string& path) {
    std::vector<std::string> values;
    if (const RegistryKey* key = document.FindKey(path))
        for (const RegistryValue& value : key->values)
            values.push_back(value.name + "=" + value.data.substr(0, value.data.find('\0')));
    return values;
}

// A key line that is not whole is one damaged line: it does not start a key of its own (where
// every value after it would be lost), and the values after it stay where they were.
TEST(RegistryDocumentTest, ADamagedKeyLineLosesOnlyItself) {
    // An unclosed bracket, a misspelt root, no root at all, text after the closing bracket and a
    // lone bracket.
    const std::string damagedLines[] = {
        "[x",
        "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\\Regex",
        "[HKEY_CURRENT_USEX\\Software\\Other]",
        "[Software\\Other]",
        "[HKEY_CURRENT_USER\\Software\\Other]garbage",
        "[",
    };
    for (const std::string& damaged : damagedLines) {
        RegistryDocument document = RegistryDocument::Parse(
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane]\n"
            "\"INPUT_DIRECTORY\"=\"/in\"\n" +
            damaged +
            "\n"
            "\"OUTPUT_DIRECTORY\"=\"/out\"\n"
            "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\\Regex]\n"
            "\"0001a\"=\"x\"\n");
        // Both values stay in the application key, so the damaged line neither started a key of
        // its own nor ended the one before it.
        EXPECT_EQ(ValuesOf(document, kApplicationKey),
                  (std::vector<std::string>{"INPUT_DIRECTORY=/in", "OUTPUT_DIRECTORY=/out"}))
            << damaged;
        EXPECT_EQ(ValuesOf(document, kRuleKey), std::vector<std::string>{"0001a=x"}) << damaged;
        // Exactly the damaged line and its line break are dropped.
        EXPECT_EQ(document.Coverage().droppedBytes, damaged.size() + 1) << damaged;
    }
}

// The application key comes first in its file; when its own key line is damaged, the values
// under it are still the application key's, not lost.
TEST(RegistryDocumentTest, ValuesBeforeAnyReadableKeyLineBelongToTheHomeKey) {
    const std::string text =
        "REGEDIT4\n\n"
        "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\n"
        "\"INPUT_DIRECTORY\"=\"/in\"\n"
        "\"FOLDER_CREATE_OPTION\"=hex:03,00,00,00\n"
        "[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\\Regex]\n"
        "\"0001a\"=\"x\"\n";
    // Given the home key, the values before the first readable key line go to it; their binary
    // data is cut at the first zero byte by ValuesOf, leaving only the byte 03.
    RegistryDocument home = RegistryDocument::Parse(text, kApplicationKey);
    EXPECT_EQ(ValuesOf(home, kApplicationKey),
              (std::vector<std::string>{"INPUT_DIRECTORY=/in", "FOLDER_CREATE_OPTION=\x03"}));
    EXPECT_EQ(ValuesOf(home, kRuleKey), std::vector<std::string>{"0001a=x"});

    // Without a home key those values have no key and are lost, while the readable Regex key is
    // still read.
    RegistryDocument homeless = RegistryDocument::Parse(text);
    EXPECT_EQ(homeless.FindKey(kApplicationKey), nullptr);
    EXPECT_EQ(ValuesOf(homeless, kRuleKey), std::vector<std::string>{"0001a=x"});

    // Values of another root are not ours, wherever they stand.
    RegistryDocument otherRoot = RegistryDocument::Parse(
        "[HKEY_LOCAL_MACHINE\\Software\\X]\n\"A\"=\"1\"\n[-HKEY_CURRENT_USER\\Y]\n\"B\"=\"2\"\n",
        kApplicationKey);
    // Neither the value under another root nor the one after the minus-prefixed key line creates
    // the home key.
    EXPECT_EQ(otherRoot.FindKey(kApplicationKey), nullptr);
}

// The registry editor of the other platform exports in UTF-16 with a byte-order mark.
TEST(RegistryDocumentTest, UnicodeExportsOfTheRegistryEditorAreRead) {
    const std::u16string exported =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane]\r\n"
        u"\"OUTPUT_DIRECTORY\"=\"/사진/정리 \U0001F4F7\"\r\n"
        u"\"FOLDER_CREATE_OPTION\"=dword:00000003\r\n";
    const std::string utf8Path = "/사진/정리 \xf0\x9f\x93\xb7";
    // The export is encoded by hand in both byte orders after the matching byte-order mark; the
    // camera character is a surrogate pair that Parse must join into one four-byte UTF-8 sequence.
    for (bool littleEndian : {true, false}) {
        std::string bytes = littleEndian ? "\xff\xfe" : "\xfe\xff";
        for (char16_t unit : exported) {
            char low = static_cast<char>(unit & 0xff), high = static_cast<char>(unit >> 8);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        RegistryDocument document = RegistryDocument::Parse(bytes);
        const RegistryKey* key = document.FindKey(kApplicationKey);
        ASSERT_NE(key, nullptr) << littleEndian;
        ASSERT_NE(key->FindValue("OUTPUT_DIRECTORY"), nullptr);
        EXPECT_EQ(key->FindValue("OUTPUT_DIRECTORY")->data, utf8Path + '\0');
        ASSERT_NE(key->FindValue("FOLDER_CREATE_OPTION"), nullptr);
        // dword:00000003 is stored as its four bytes, least significant first.
        EXPECT_EQ(key->FindValue("FOLDER_CREATE_OPTION")->data, "\x03\0\0\0"s);
        // Nothing is dropped: the header line and the carriage-return line endings are all
        // understood.
        EXPECT_EQ(document.Coverage().droppedBytes, 0u);
    }
}

TEST(RegistryDocumentTest, CoverageTellsWhatARewriteWouldKeepAndLose) {
    RegistryDocument own =
        RegistryDocument::Parse(DocumentWith(kApplicationKey, {"A", kRegSz, "x\0"s}).Serialize());
    EXPECT_EQ(own.Coverage().droppedBytes, 0u);
    // The serialized text is the header, one blank line, the key line and the value line; only the
    // blank line's single byte is not counted as kept.
    EXPECT_EQ(own.Coverage().keptBytes, own.Serialize().size() - 1)
        << "every line but the blank one is kept";

    RegistryDocument notRegistry = RegistryDocument::Parse(
        "; a comment\n"
        "Dear diary,\n"
        "[HKEY_LOCAL_MACHINE\\X]\n"
        "\"A\"=\"1\"\n");
    // A comment, plain text and a key of another root with its value are all dropped: 12, 12, 23
    // and 8 bytes with their line breaks.
    EXPECT_EQ(notRegistry.Coverage().keptBytes, 0u);
    EXPECT_EQ(notRegistry.Coverage().droppedBytes, 12u + 12u + 23u + 8u);
}

TEST(RegistryDocumentTest, AnythingAtAllParsesWithoutHarm) {
    std::string bytes;
    // A fixed 4096-byte mixture of byte values, the same on every run.
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 256);
    for (const std::string& start : {""s, "\xff\xfe"s, "\xfe\xff"s}) {
        // Prefixes of every 97th length, with no mark or either byte-order mark in front, check
        // that whatever Parse keeps serializes to text that parses back to the same text with
        // nothing dropped.
        for (size_t cut = 0; cut < bytes.size(); cut += 97) {
            RegistryDocument document = RegistryDocument::Parse(start + bytes.substr(0, cut));
            RegistryDocument again = RegistryDocument::Parse(document.Serialize());
            EXPECT_EQ(again.Serialize(), document.Serialize());
            EXPECT_EQ(again.Coverage().droppedBytes, 0u);
        }
    }
}

}  // namespace
}  // namespace sorvane
