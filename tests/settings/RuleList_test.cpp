#include "settings/RuleList.h"

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using testing::ScopedConfigHome;

// The rule key's values as stored: "name=data" in storage order, sorted for comparison.
std::vector<std::string> StoredRules() {
    RegistryDocument document = RegistryFile().Load();
    std::vector<std::string> names;
    if (const RegistryKey* key = document.FindKey(SettingsStore::kRuleKey))
        for (const RegistryValue& value : key->values)
            names.push_back(value.name + "=" + value.data.substr(0, value.data.find('\0')));
    std::sort(names.begin(), names.end());
    return names;
}

void AddRules(std::initializer_list<std::pair<const char*, const char*>> rules) {
    for (const auto& [pattern, replacement] : rules)
        ASSERT_TRUE(rule_list::Add(pattern, replacement));
}

TEST(RuleListTest, RowsComeInIndexOrderWhateverTheStorageOrder) {
    ScopedConfigHome home;
    SettingsStore store;
    ASSERT_TRUE(store.SetKey(SettingsStore::kRuleKey, true));
    store.WriteString("0002b", "y");
    store.WriteString("0001a", "x");
    std::vector<ValueRow> rows = rule_list::Read(false);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].index + rows[0].pattern + rows[0].replacement, "0001ax");
    EXPECT_EQ(rows[1].index + rows[1].pattern + rows[1].replacement, "0002by");
}

TEST(RuleListTest, PatternsAreStoredVerbatim) {
    ScopedConfigHome home;
    const std::string pattern = "[0-9]{4} \\(x\\) \"q\" {date}$";
    AddRules({{pattern.c_str(), "{DATE}_$1"}});
    std::vector<ValueRow> rows = rule_list::Read(false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].index, "0001");
    EXPECT_EQ(rows[0].pattern, pattern);
    EXPECT_EQ(rows[0].replacement, "{DATE}_$1");
}

TEST(RuleListTest, DeletingMovesTheFollowingRulesDownAndAddContinuesTheIndexes) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    rule_list::Delete(rule_list::Read(false), 1);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"0001a=1", "0002c=3", "0003d=4"}));
    AddRules({{"e", "5"}});
    EXPECT_EQ(StoredRules().back(), "0004e=5");

    rule_list::Delete(rule_list::Read(false), 3);
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"0001a=1", "0002c=3", "0003d=4"}));
}

TEST(RuleListTest, MovingExchangesTwoIndexesOnly) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    rule_list::MoveUp(rule_list::Read(false), 2);
    EXPECT_EQ(StoredRules(),
              (std::vector<std::string>{"0001a=1", "0002c=3", "0003b=2", "0004d=4"}));
    rule_list::MoveDown(rule_list::Read(false), 0);
    EXPECT_EQ(StoredRules(),
              (std::vector<std::string>{"0001c=3", "0002a=1", "0003b=2", "0004d=4"}));

    rule_list::MoveUp(rule_list::Read(false), 0);    // the first cannot go up
    rule_list::MoveDown(rule_list::Read(false), 3);  // the last cannot go down
    EXPECT_EQ(StoredRules(),
              (std::vector<std::string>{"0001c=3", "0002a=1", "0003b=2", "0004d=4"}));
}

TEST(RuleListTest, AMissingRuleKeyGivesNoRulesAndIsNotCreated) {
    ScopedConfigHome home;
    EXPECT_TRUE(rule_list::Read(false).empty());
    EXPECT_FALSE(SettingsStore().SetKey(SettingsStore::kRuleKey, false));
    EXPECT_TRUE(rule_list::Read(true).empty());
    EXPECT_TRUE(SettingsStore().SetKey(SettingsStore::kRuleKey, false));
}

TEST(RuleListTest, AValueTooLongToReadStopsTheReading) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}});
    SettingsStore store;
    store.SetKey(SettingsStore::kRuleKey, false);
    // A pattern of 251 bytes makes a 255-byte name, which the rule key cannot give back.
    ASSERT_TRUE(store.WriteString("0002" + std::string(251, 'p'), "x"));
    std::vector<ValueRow> rows;
    EXPECT_FALSE(store.ReadValueRows(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pattern, "a");
}

}  // namespace
}  // namespace sorvane
