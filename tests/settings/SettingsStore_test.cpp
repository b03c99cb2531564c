/*
 * Tests of SettingsStore against its settings file under a fresh config home. They cover the
 * defaults of a fresh store, how values of each stored type read, the length limits on writes and
 * how refusals are worded, numbers and deletion, and key creation. They also cover damaged,
 * foreign, unreadable or misplaced files and writes from several processes. StoreRaw plants values
 * through RegistryFile without the store's own checks, as another tool might leave them.
 */
#include "settings/SettingsStore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "settings/SettingNames.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

using testing::ScopedConfigHome;

// Puts a value of any type and data straight into the file, as another tool might.
void StoreRaw(const std::string& name, uint32_t type, const std::string& data) {
    RegistryFile registry;
    registry.Update([&](RegistryDocument& document) {
        // The value is appended; the store's own SetValue path is not used.
        document.CreateKey(SettingsStore::kApplicationKey).values.push_back({name, type, data});
        return true;
    });
}

TEST(SettingsStoreTest, AFreshStoreCreatesTheKeyAndReadsEveryDefault) {
    ScopedConfigHome home;
    SettingsStore store;
    EXPECT_EQ(store.KeyPath(), SettingsStore::kApplicationKey);
    // Constructing the store created the empty key, so the count is 0 rather than the -1 given for
    // a missing key.
    EXPECT_EQ(store.CountValues(), 0) << "the key exists and is empty";

    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    // The count is pinned, so adding a setting makes this test fail until its default is checked
    // here.
    ASSERT_EQ(count, 24u);
    for (size_t i = 0; i < count; ++i) {
        const SettingDefinition& definition = definitions[i];
        std::string name = definition.name;
        // These three settings default to 1; every other number defaults to 0.
        if (name == "KEEP_COMPANIONS" || name == "DATE_FROM_NAME" || name == "SKIP_KNOWN_FILES") {
            EXPECT_EQ(ReadSettingNumber(store, definition.name), 1u) << name;
        } else if (definition.kind != SettingKind::Text) {
            EXPECT_EQ(ReadSettingNumber(store, definition.name), 0u) << name;
        } else if (name == "RETOUCH_PROGRAM") {
            EXPECT_EQ(ReadSettingText(store, definition.name), "Photoshop");
        } else if (name == "SAMPLE_FILE_NAME") {
            EXPECT_EQ(ReadSettingText(store, definition.name), "DSC_1234");
        } else {
            EXPECT_EQ(ReadSettingText(store, definition.name), "") << name;
        }
    }
}

TEST(SettingsStoreTest, ValuesOfEveryKindReadAsTheRegistryWould) {
    ScopedConfigHome home;
    StoreRaw("DWORD_BY_OTHER_TOOL", kRegDword, "\x07\0\0\0"s);
    StoreRaw("EIGHT_BYTES", kRegBinary, std::string(8, '\x01'));
    StoreRaw("TWO_BYTES", kRegBinary, "\x01\x02"s);
    StoreRaw("TEXT_AS_BINARY", kRegBinary, "abc");
    StoreRaw("TEXT_AS_DWORD", kRegDword, "\x01\0\0\0"s);
    StoreRaw("EXPANDABLE", kRegExpandSz, "%HOME%/x\0"s);
    StoreRaw("TOO_LONG", kRegSz, std::string(255, 'a') + '\0');

    SettingsStore store;
    // Four bytes stored as a DWORD by another tool are read as a number.
    EXPECT_EQ(store.ReadDword("DWORD_BY_OTHER_TOOL", 0), 7u);
    EXPECT_EQ(store.ReadDword("EIGHT_BYTES", 0), 0u);
    // Two bytes do not make a four-byte number, so the default 9 comes back.
    EXPECT_EQ(store.ReadDword("TWO_BYTES", 9), 9u);
    // Text stored under a binary or DWORD type is not read as a string.
    EXPECT_EQ(store.ReadString("TEXT_AS_BINARY", "d"), "d");
    EXPECT_EQ(store.ReadString("TEXT_AS_DWORD", "d"), "d");
    // An expandable string comes back as stored, with %HOME% not expanded.
    EXPECT_EQ(store.ReadString("EXPANDABLE", "d"), "%HOME%/x");
    // 255 bytes is over the 254-byte limit, so even a stored value reads as the default.
    EXPECT_EQ(store.ReadString("TOO_LONG", "d"), "d");
    EXPECT_EQ(store.QueryValueType("EXPANDABLE"), uint32_t{kRegExpandSz});
    // A missing value reports type 0.
    EXPECT_EQ(store.QueryValueType("MISSING"), 0u);
}

// A folder path may be as long as this platform allows; every other text holds 254 bytes.
TEST(SettingsStoreTest, TextsUpToTheirLimitAreStoredAndLongerOnesRefused) {
    ScopedConfigHome home;
    struct Case {
        const char* name;
        size_t limit;
    } cases[] = {{"RETOUCH_PROGRAM", 254},
                 {"SAMPLE_FILE_NAME", 254},
                 {"INPUT_DIRECTORY", 4095},
                 {"OUTPUT_DIRECTORY", 4095}};
    for (const Case& c : cases) {
        SettingsStore store;
        std::string fits(c.limit, 'x');
        // A value of exactly the limit is accepted.
        ASSERT_TRUE(store.WriteString(c.name, fits)) << c.name;
        EXPECT_EQ(store.ReadString(c.name, ""), fits) << c.name;
        // One byte more is refused, and the earlier value stays.
        EXPECT_FALSE(store.WriteString(c.name, fits + "y")) << c.name;
        EXPECT_EQ(store.ReadString(c.name, ""), fits) << c.name << ": the old value stays";
    }

    std::string korean = "/home/사용자/사진 2017";  // bytes, not characters, are counted
    ASSERT_TRUE(SettingsStore().WriteString("OUTPUT_DIRECTORY", korean));
    EXPECT_EQ(SettingsStore().ReadString("OUTPUT_DIRECTORY", ""), korean);

    SettingsStore rules;
    ASSERT_TRUE(rules.SetKey(SettingsStore::kRuleKey, KeyCreation::CreateIfMissing));
    // The rule key applies its 254-byte limit to every replacement, even under the name of a
    // folder setting.
    EXPECT_FALSE(rules.WriteString("0001INPUT_DIRECTORY", std::string(255, 'r')))
        << "a rule's replacement holds 254 bytes whatever its name";
    // The message names the value and the limit.
    EXPECT_EQ(rules.LastWriteError().Text(), "0001INPUT_DIRECTORY holds at most 254 bytes");
    EXPECT_EQ(rules.LastWriteError().KoreanText(),
              "0001INPUT_DIRECTORY 값이 너무 깁니다. 254바이트 이내로 입력해 주세요!");
}

TEST(SettingsStoreTest, NumbersAreFourBinaryBytesAndDeletedValuesReadAsDefault) {
    ScopedConfigHome home;
    SettingsStore store;
    ASSERT_TRUE(store.WriteDword("FOLDER_CREATE_OPTION", 0x01020304));
    // A number is stored as four binary bytes, not as a DWORD.
    EXPECT_EQ(store.QueryValueType("FOLDER_CREATE_OPTION"), uint32_t{kRegBinary});
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 0), 0x01020304u);
    EXPECT_TRUE(store.DeleteValue("FOLDER_CREATE_OPTION"));
    EXPECT_FALSE(store.LastWriteError());
    // The second delete finds nothing, and its error records why.
    EXPECT_FALSE(store.DeleteValue("FOLDER_CREATE_OPTION"));
    EXPECT_EQ(store.LastWriteError().GetCause(), SettingsWriteError::Cause::ValueMissing);
    // After deletion the number reads as the given default.
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 42), 42u);
}

TEST(SettingsStoreTest, AMissingKeyIsNotCreatedWithoutAsking) {
    ScopedConfigHome home;
    SettingsStore store;
    EXPECT_FALSE(store.SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));
    EXPECT_EQ(store.KeyPath(), SettingsStore::kApplicationKey) << "a failed SetKey keeps the key";
    ASSERT_TRUE(store.SetKey(SettingsStore::kRuleKey, KeyCreation::CreateIfMissing));
    EXPECT_EQ(store.CountValues(), 0);
    // The key created by CreateIfMissing is seen by a new store.
    EXPECT_TRUE(SettingsStore().SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));
}

TEST(SettingsStoreTest, ADamagedFileLosesOnlyWhatIsDamaged) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    // Each line is damaged on its own: the key line starts with a NUL and a 0xff byte and has no
    // closing bracket, SEARCH_ALL_TYPE holds two bytes, "[x" is an unclosed key header, and
    // VERSION's string is cut off at the end of the file.
    testing::WriteFile(path,
                       "REGEDIT4\n"
                       "\0\xff[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\n"
                       "\"RETOUCH_PROGRAM\"=\"GIMP\"\n"
                       "\"SEARCH_ALL_TYPE\"=hex:01,00\n"
                       "[x\n"
                       "\"FOLDER_CREATE_OPTION\"=hex:05,00,00,00\n"
                       "\"VERSION\"=\"1."s);
    SettingsStore store;
    EXPECT_EQ(store.ReadString("RETOUCH_PROGRAM", ""), "GIMP") << "its key line was damaged";
    EXPECT_EQ(store.ReadDword("SEARCH_ALL_TYPE", 0), 0u) << "two bytes do not make a number";
    // The unclosed "[x" is skipped, so the following value still belongs to the application key.
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 0), 5u) << "a damaged line is only itself";
    // The cut-off string is lost, and it reads as the given empty default.
    EXPECT_EQ(store.ReadString("VERSION", ""), "");
    // A write rewrites the whole file from what was read, so what survived the damage must survive
    // the rewrite.
    ASSERT_TRUE(store.WriteString("VERSION", "1.1"));
    EXPECT_EQ(store.ReadString("VERSION", ""), "1.1");
    EXPECT_EQ(store.ReadString("RETOUCH_PROGRAM", ""), "GIMP") << "kept by the rewrite";
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 0), 5u) << "kept by the rewrite";
}

// Someone else's files in the settings folder: notes under the settings file's name are never
// replaced, and a link as the lock file is not followed; each write says so.
TEST(SettingsStoreTest, ForeignFilesAreLeftAloneAndTheWriteSaysWhy) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    // A file in the settings file's place that is not settings text.
    testing::WriteFile(path, "passwords are elsewhere\n");
    SettingsStore notes;
    // The write is refused rather than replacing the file, and the file's text stays as it was.
    EXPECT_FALSE(notes.WriteString("VERSION", "1.1"));
    EXPECT_EQ(notes.LastWriteError().Text(),
              path +
                  " is mostly not settings text (another format, or badly damaged); it is left "
                  "as it is so that what it holds is not lost");
    EXPECT_EQ(testing::ReadFile(path), "passwords are elsewhere\n");

    // The notes and any lock are removed, then a link is planted in the lock file's place.
    std::remove(path.c_str());
    const std::string lock = home.Path() + "/sorvane/registry.lock";
    std::remove(lock.c_str());
    // The link points at a path that does not exist, so following it would create a file there.
    ASSERT_EQ(symlink((home.Path() + "/made-through-the-link").c_str(), lock.c_str()), 0);
    SettingsStore linked;
    EXPECT_FALSE(linked.WriteString("VERSION", "1.1"));
    EXPECT_EQ(linked.LastWriteError().Text(),
              "the lock file " + lock + " is a symbolic link, which is not followed");
    EXPECT_EQ(linked.LastWriteError().KoreanText(),
              "설정 잠금 파일 자리에 심볼릭 링크가 있어서 설정을 저장하지 않았습니다.\n" + lock);
    // Neither the link's target nor the settings file was created.
    EXPECT_FALSE(testing::Exists(home.Path() + "/made-through-the-link"));
    EXPECT_FALSE(testing::Exists(path));
}

TEST(SettingsStoreTest, AUnicodeFileIsReadAndRewrittenWithEveryValue) {
    ScopedConfigHome home;
    const std::u16string exported =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane]\r\n"
        u"\"OUTPUT_DIRECTORY\"=\"/사진\"\r\n"
        u"\"ADD_WEEKDAY\"=dword:00000001\r\n";
    std::string bytes = "\xff\xfe";
    // After the byte-order mark, each UTF-16 unit is written low byte first, which is UTF-16LE.
    for (char16_t unit : exported) bytes += {static_cast<char>(unit & 0xff), char(unit >> 8)};
    testing::WriteFile(RegistryFile::DefaultPath(), bytes);
    SettingsStore store;
    EXPECT_EQ(store.ReadString("OUTPUT_DIRECTORY", ""), "/사진");
    EXPECT_EQ(store.ReadDword("ADD_WEEKDAY", 0), 1u);
    ASSERT_TRUE(store.WriteString("VERSION", "1.1"));
    // The rewrite keeps the values read from the UTF-16 file.
    EXPECT_EQ(store.ReadString("OUTPUT_DIRECTORY", ""), "/사진");
    EXPECT_EQ(store.ReadDword("ADD_WEEKDAY", 0), 1u);
    // The rewritten file is in the 8-bit REGEDIT4 form.
    EXPECT_TRUE(testing::ReadFile(RegistryFile::DefaultPath()).starts_with("REGEDIT4\n"));
}

// Say a run through sudo left the file to root: it is not the user's to read, so every value
// reads its default, and a write must not replace it with those defaults.
TEST(SettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    SettingsStore().WriteString("INPUT_DIRECTORY", "/in");
    SettingsStore().WriteDword("FOLDER_CREATE_OPTION", 5);
    std::string before = testing::ReadFile(path);
    // The folders can be read by any user, so only the file's mode 0 keeps other users out.
    chmod(home.Path().c_str(), 0755);
    chmod((home.Path() + "/sorvane").c_str(), 0755);
    chmod(path.c_str(), 0);

    // Root reads any file whatever its mode: the check runs as nobody.
    std::string problem = testing::OtherUser().RunInChild([&]() -> std::string {
        SettingsStore store;
        // An empty string returned from the child means every check passed; any other text names
        // the first one that failed.
        if (store.ReadString("INPUT_DIRECTORY", "default") != "default") return "read the file";
        if (store.WriteString("VERSION", "1.1")) return "wrote the file";
        const SettingsWriteError& error = store.LastWriteError();
        if (error.FileFailure().problem != RegistryFileProblem::Unreadable ||
            error.FileFailure().systemError != EACCES)
            return "another cause: " + error.Text();
        std::string expected =
            path +
            " could not be read (Permission denied); it is left as it is so that what it "
            "holds is not lost";
        if (error.Text() != expected) return "worded as " + error.Text();
        std::string korean = error.KoreanText();
        if (korean.find(path) == std::string::npos || korean.find("권한이 없습니다") == korean.npos)
            return "worded in Korean as " + korean;
        // Writing a number and deleting a value must be refused as well.
        if (store.WriteDword("ADD_WEEKDAY", 1) || store.DeleteValue("FOLDER_CREATE_OPTION"))
            return "changed the file";
        return "";
    });
    EXPECT_EQ(problem, "");
    // The file's bytes are unchanged after all the refused writes.
    EXPECT_EQ(testing::ReadFile(path), before);
}

TEST(SettingsStoreTest, AFolderInThePlaceOfTheFileReadsAsDefaultsAndIsKept) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    // The folder holds an entry, so it is not empty.
    std::filesystem::create_directories(path + "/inside");
    SettingsStore store;
    // The folder reads like a missing file, so the default comes back.
    EXPECT_EQ(store.ReadString("RETOUCH_PROGRAM", "Photoshop"), "Photoshop");
    EXPECT_FALSE(store.WriteString("RETOUCH_PROGRAM", "GIMP"));
    EXPECT_EQ(store.LastWriteError().Text(),
              path +
                  " could not be read (Is a directory); it is left as it is so that what it "
                  "holds is not lost");
    EXPECT_EQ(store.LastWriteError().KoreanText(),
              "설정 파일을 읽을 수 없어서, 그 안의 설정을 잃지 않도록 저장하지 않았습니다.\n" +
                  path + "\n(파일이 아니라 폴더입니다)");
    // The folder and what it holds are left in place.
    EXPECT_TRUE(testing::Exists(path + "/inside"));
}

TEST(SettingsStoreTest, WritersInSeveralProcessesLoseNothing) {
    ScopedConfigHome home;
    // This value written before the children start must also survive their rewrites, hence the + 1
    // below.
    SettingsStore().WriteDword("SEED", 1);
    constexpr int kProcesses = 4, kWrites = 25;
    for (int p = 0; p < kProcesses; ++p) {
        // Each child uses _exit, so it does not return into the test runner.
        if (fork() == 0) {
            SettingsStore store;
            for (int i = 0; i < kWrites; ++i)
                store.WriteDword("P" + std::to_string(p) + "_" + std::to_string(i), i);
            _exit(0);
        }
    }
    // The parent waits for all four children before reading.
    for (int p = 0; p < kProcesses; ++p) wait(nullptr);
    SettingsStore store;
    // Each process writes 25 distinct names; any update lost when rewrites overlap would show as
    // fewer values.
    EXPECT_EQ(store.CountValues(), kProcesses * kWrites + 1);
    // The last value written by the last process is there with its data.
    EXPECT_EQ(store.ReadDword("P3_24", 0), 24u);
}

}  // namespace
}  // namespace sorvane
