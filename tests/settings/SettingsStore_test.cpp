#include "settings/SettingsStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/SettingNames.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

using testing::ScopedConfigHome;

// Puts a value of any type and data straight into the file, as another tool might.
void StoreRaw(const std::string& name, uint32_t type, const std::string& data) {
    RegistryFile registry;
    registry.Update([&](RegistryDocument& document) {
        document.CreateKey(SettingsStore::kApplicationKey).values.push_back({name, type, data});
        return true;
    });
}

TEST(SettingsStoreTest, AFreshStoreCreatesTheKeyAndReadsEveryDefault) {
    ScopedConfigHome home;
    SettingsStore store;
    EXPECT_EQ(store.KeyPath(), SettingsStore::kApplicationKey);
    EXPECT_EQ(store.CountValues(), 0) << "the key exists and is empty";

    size_t count = 0;
    const SettingDefinition* definitions = SettingDefinitions(count);
    ASSERT_EQ(count, 22u);
    for (size_t i = 0; i < count; ++i) {
        const SettingDefinition& definition = definitions[i];
        std::string name = definition.name;
        if (name == "KEEP_COMPANIONS" || name == "DATE_FROM_NAME") {
            EXPECT_EQ(ReadSettingNumber(store, definition.name), 1u) << name;
        } else if (definition.kind == SettingKind::Dword) {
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
    EXPECT_EQ(store.ReadDword("DWORD_BY_OTHER_TOOL", 0), 7u);
    EXPECT_EQ(store.ReadDword("EIGHT_BYTES", 0), 0u);
    EXPECT_EQ(store.ReadDword("TWO_BYTES", 9), 9u);
    EXPECT_EQ(store.ReadString("TEXT_AS_BINARY", "d"), "d");
    EXPECT_EQ(store.ReadString("TEXT_AS_DWORD", "d"), "d");
    EXPECT_EQ(store.ReadString("EXPANDABLE", "d"), "%HOME%/x");
    EXPECT_EQ(store.ReadString("TOO_LONG", "d"), "d");
    EXPECT_EQ(store.QueryValueType("EXPANDABLE"), uint32_t{kRegExpandSz});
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
        ASSERT_TRUE(store.WriteString(c.name, fits)) << c.name;
        EXPECT_EQ(store.ReadString(c.name, ""), fits) << c.name;
        EXPECT_FALSE(store.WriteString(c.name, fits + "y")) << c.name;
        EXPECT_EQ(store.ReadString(c.name, ""), fits) << c.name << ": the old value stays";
    }

    std::string korean = "/home/사용자/사진 2017";  // bytes, not characters, are counted
    ASSERT_TRUE(SettingsStore().WriteString("OUTPUT_DIRECTORY", korean));
    EXPECT_EQ(SettingsStore().ReadString("OUTPUT_DIRECTORY", ""), korean);

    SettingsStore rules;
    ASSERT_TRUE(rules.SetKey(SettingsStore::kRuleKey, true));
    EXPECT_FALSE(rules.WriteString("0001INPUT_DIRECTORY", std::string(255, 'r')))
        << "a rule's replacement holds 254 bytes whatever its name";
}

TEST(SettingsStoreTest, NumbersAreFourBinaryBytesAndDeletedValuesReadAsDefault) {
    ScopedConfigHome home;
    SettingsStore store;
    ASSERT_TRUE(store.WriteDword("FOLDER_CREATE_OPTION", 0x01020304));
    EXPECT_EQ(store.QueryValueType("FOLDER_CREATE_OPTION"), uint32_t{kRegBinary});
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 0), 0x01020304u);
    EXPECT_TRUE(store.DeleteValue("FOLDER_CREATE_OPTION"));
    EXPECT_FALSE(store.DeleteValue("FOLDER_CREATE_OPTION"));
    EXPECT_EQ(store.ReadDword("FOLDER_CREATE_OPTION", 42), 42u);
}

TEST(SettingsStoreTest, AMissingKeyIsNotCreatedWithoutAsking) {
    ScopedConfigHome home;
    SettingsStore store;
    EXPECT_FALSE(store.SetKey(SettingsStore::kRuleKey, false));
    EXPECT_EQ(store.KeyPath(), SettingsStore::kApplicationKey) << "a failed SetKey keeps the key";
    ASSERT_TRUE(store.SetKey(SettingsStore::kRuleKey, true));
    EXPECT_EQ(store.CountValues(), 0);
    EXPECT_TRUE(SettingsStore().SetKey(SettingsStore::kRuleKey, false));
}

TEST(SettingsStoreTest, ADamagedOrUnreadableFileReadsAsDefaults) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    testing::WriteFile(path,
                       "\0\xff[HKEY_CURRENT_USER\\Software\\TarnelTools\\Sorvane\n"
                       "\"SEARCH_ALL_TYPE\"=hex:01,00\n\"VERSION\"=\"1."s);
    SettingsStore store;
    EXPECT_EQ(store.ReadDword("SEARCH_ALL_TYPE", 0), 0u);
    EXPECT_EQ(store.ReadString("VERSION", ""), "");
    EXPECT_TRUE(store.WriteString("VERSION", "1.1"));
    EXPECT_EQ(store.ReadString("VERSION", ""), "1.1");

    unlink(path.c_str());
    mkdir(path.c_str(), 0755);  // a folder where the file should be
    EXPECT_EQ(SettingsStore().ReadString("RETOUCH_PROGRAM", "Photoshop"), "Photoshop");
}

TEST(SettingsStoreTest, WritersInSeveralProcessesLoseNothing) {
    ScopedConfigHome home;
    SettingsStore().WriteDword("SEED", 1);
    constexpr int kProcesses = 4, kWrites = 25;
    for (int p = 0; p < kProcesses; ++p) {
        if (fork() == 0) {
            SettingsStore store;
            for (int i = 0; i < kWrites; ++i)
                store.WriteDword("P" + std::to_string(p) + "_" + std::to_string(i), i);
            _exit(0);
        }
    }
    for (int p = 0; p < kProcesses; ++p) wait(nullptr);
    SettingsStore store;
    EXPECT_EQ(store.CountValues(), kProcesses * kWrites + 1);
    EXPECT_EQ(store.ReadDword("P3_24", 0), 24u);
}

}  // namespace
}  // namespace sorvane
