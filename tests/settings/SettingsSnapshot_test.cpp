/*
 * Checks that a SettingsSnapshot, made from one load of the settings file, answers every read
 * exactly as the live SettingsStore does. It also checks that the snapshot keeps that load's
 * values after later writes, and that it treats a missing key as the store does. StoreRaw puts
 * values straight into the file, so odd types and over-long data that the store's own writes would
 * refuse can be read back.
 */
#include "settings/SettingsSnapshot.h"

#include <gtest/gtest.h>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

using testing::ScopedConfigHome;

void StoreRaw(const std::string& keyPath, const std::string& name, uint32_t type,
              const std::string& data) {
    RegistryFile().Update([&](RegistryDocument& document) {
        document.CreateKey(keyPath).SetValue({name, type, data});
        return true;
    });
}

// Every kind of stored value, read through a snapshot, gives what the store's own read gives:
// the same defaults, kinds and size limits.
TEST(SettingsSnapshotTest, ReadsExactlyAsTheStoreReads) {
    ScopedConfigHome home;
    const std::string app = SettingsStore::kApplicationKey;
    // 4095 bytes is within the folder limit and 4096 is one over; 255 bytes is over the 254-byte
    // limit for other texts.
    StoreRaw(app, "INPUT_DIRECTORY", kRegSz, std::string(4095, 'i') + '\0');
    StoreRaw(app, "OUTPUT_DIRECTORY", kRegSz, std::string(4096, 'o') + '\0');
    StoreRaw(app, "RETOUCH_PROGRAM", kRegSz, std::string(255, 'r') + '\0');
    // These values are stored with types other than the ones the settings are normally written
    // with, so the type checks in both readers are compared.
    StoreRaw(app, "IGNORE_DIRECTORY", kRegExpandSz, "%HOME%\0"s);
    StoreRaw(app, "SAMPLE_FILE_NAME", kRegBinary, "IMG\0"s);
    StoreRaw(app, "VERSION", kRegSz, "1.1\0"s);
    StoreRaw(app, "FOLDER_CREATE_OPTION", kRegBinary, "\x05\0\0\0"s);
    StoreRaw(app, "ADD_WEEKDAY", kRegDword, "\x01\0\0\0"s);
    StoreRaw(app, "SEARCH_ALL_TYPE", kRegBinary, "\x01\0"s);
    StoreRaw(app, "CLOCK_SHIFT_MINUTES", kRegBinary, "\xa6\xff\xff\xff"s);
    // A rule named like a setting, with an over-long replacement, checks that the rule key applies
    // its own 254-byte limit whatever the name.
    StoreRaw(SettingsStore::kRuleKey, "0001RETOUCH_PROGRAM", kRegSz, std::string(300, 'x') + '\0');

    // The same comparison runs on the application key and on the rule key.
    for (const char* keyPath : {SettingsStore::kApplicationKey, SettingsStore::kRuleKey}) {
        SettingsStore store;
        ASSERT_TRUE(store.SetKey(keyPath, KeyCreation::OpenExisting));
        SettingsSnapshot snapshot = store.Snapshot();
        size_t count = 0;
        const SettingDefinition* definitions = SettingDefinitions(count);
        for (size_t i = 0; i < count; ++i) {
            std::string name = definitions[i].name;
            // A default is passed that no stored value equals, so a fallback is visible.
            EXPECT_EQ(snapshot.ReadString(name, "default"), store.ReadString(name, "default"))
                << keyPath << " " << name;
            EXPECT_EQ(snapshot.ReadDword(name, 42), store.ReadDword(name, 42)) << name;
            EXPECT_EQ(snapshot.QueryValueType(name), store.QueryValueType(name)) << name;
            EXPECT_EQ(ReadSettingText(snapshot, name.c_str()),
                      ReadSettingText(store, name.c_str()));
            EXPECT_EQ(ReadSettingNumber(snapshot, name.c_str()),
                      ReadSettingNumber(store, name.c_str()));
        }
        // Counting values must agree as well, for both keys.
        EXPECT_EQ(snapshot.CountValues(), store.CountValues());
    }
    // Spot checks that the reads compared above are the right ones.
    SettingsSnapshot snapshot = SettingsStore().Snapshot();
    EXPECT_EQ(snapshot.ReadString("INPUT_DIRECTORY", "d"), std::string(4095, 'i'));
    // 4096 bytes is over the folder limit, so the default comes back.
    EXPECT_EQ(snapshot.ReadString("OUTPUT_DIRECTORY", "d"), "d");
    // 255 bytes is over the 254-byte limit, so the default comes back.
    EXPECT_EQ(snapshot.ReadString("RETOUCH_PROGRAM", "d"), "d");
    // A binary value is not read as text.
    EXPECT_EQ(snapshot.ReadString("SAMPLE_FILE_NAME", "d"), "d");
    // When the stored value cannot be used, ReadSettingText falls back to the setting's own
    // default.
    EXPECT_EQ(ReadSettingText(snapshot, setting::kSampleFileName), "DSC_1234");
    // Two bytes do not make a four-byte number, so the default 7 comes back.
    EXPECT_EQ(snapshot.ReadDword("SEARCH_ALL_TYPE", 7), 7u);
    EXPECT_EQ(static_cast<int32_t>(ReadSettingNumber(snapshot, setting::kClockShiftMinutes)), -90);
}

TEST(SettingsSnapshotTest, HoldsTheValuesOfOneLoad) {
    ScopedConfigHome home;
    SettingsStore store;
    ASSERT_TRUE(store.WriteString("VERSION", "1.0"));
    SettingsSnapshot snapshot = store.Snapshot();
    ASSERT_TRUE(store.WriteString("VERSION", "1.1"));
    ASSERT_TRUE(store.WriteDword("ADD_WEEKDAY", 1));
    // The snapshot still holds "1.0" after the store has rewritten the value.
    EXPECT_EQ(snapshot.ReadString("VERSION", ""), "1.0");
    EXPECT_EQ(snapshot.ReadDword("ADD_WEEKDAY", 0), 0u);
    // Only VERSION existed when the snapshot was taken.
    EXPECT_EQ(snapshot.CountValues(), 1);
    EXPECT_EQ(store.Snapshot().ReadString("VERSION", ""), "1.1");
}

TEST(SettingsSnapshotTest, AMissingKeyReadsAsTheStoreSaysOfIt) {
    // With no document given, the key counts as missing.
    SettingsSnapshot missing(SettingsStore::kRuleKey, nullptr);
    // A missing key counts as -1 values, not 0.
    EXPECT_EQ(missing.CountValues(), -1);
    std::vector<ValueRow> rows;
    EXPECT_FALSE(missing.ReadValueRows(rows));
    EXPECT_EQ(missing.ReadString("VERSION", "d"), "d");
    EXPECT_EQ(SettingsSnapshot("", nullptr).CountValues(), 0) << "the root is always there";
}

}  // namespace
}  // namespace sorvane
