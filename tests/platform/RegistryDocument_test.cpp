#include "platform/RegistryDocument.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using namespace std::string_literals;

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
        "\"AFTER_BROKEN_HEADER\"=\"x\"\n"
        "[hkey_current_user\\software\\a]\r\n"
        "\"CONTINUED\"=hex:01,\\\n"
        "  02\r\n");
    const RegistryKey* key = document.FindKey("SOFTWARE\\a");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key->FindValue("GOOD"), nullptr);
    EXPECT_EQ(key->FindValue("GOOD")->data, "yes\0"s);
    for (const char* name : {"BROKEN", "BAD_HEX", "BAD_DWORD", "ELSEWHERE", "AFTER_BROKEN_HEADER"})
        EXPECT_EQ(key->FindValue(name), nullptr) << name;
    ASSERT_NE(key->FindValue("CONTINUED"), nullptr);
    EXPECT_EQ(key->FindValue("CONTINUED")->data, "\x01\x02");
}

TEST(RegistryDocumentTest, AnythingAtAllParsesWithoutHarm) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 256);
    for (size_t cut = 0; cut < bytes.size(); cut += 97) {
        RegistryDocument document = RegistryDocument::Parse(bytes.substr(0, cut));
        EXPECT_EQ(RegistryDocument::Parse(document.Serialize()).Serialize(), document.Serialize());
    }
}

}  // namespace
}  // namespace sorvane
