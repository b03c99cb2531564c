/*
 * Single-process tests of the rule list, each under a fresh config home. They cover reading rows
 * in index order, storing patterns as given, renumbering on delete, swapping on moves, refusing
 * bad or stale edits without writing, the full-list limit and a write that fails. A stored value
 * is named by a four-digit index followed by the pattern, and its data is the replacement.
 * StoredRules shows that raw stored form and rule_list::Read gives the parsed rows, so the tests
 * check one view or both.
 */
#include "settings/RuleList.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using rule_list::Outcome;
using testing::ScopedConfigHome;

// The rule key's values as stored: "name=data" in storage order, sorted for comparison.
std::vector<std::string> StoredRules() {
    // The file is loaded directly rather than through the rule list, so names appear exactly as
    // stored.
    RegistryDocument document = RegistryFile().Load().document;
    std::vector<std::string> names;
    if (const RegistryKey* key = document.FindKey(SettingsStore::kRuleKey))
        for (const RegistryValue& value : key->values)
            names.push_back(value.name + "=" + value.data.substr(0, value.data.find('\0')));
    // The four-digit index leads each name, so sorting by name puts the values in index order
    // whatever order they were stored in.
    std::sort(names.begin(), names.end());
    return names;
}

void AddRules(std::initializer_list<std::pair<const char*, const char*>> rules) {
    // An ASSERT in a helper only returns from the helper, so a failed add does not stop the
    // calling test by itself.
    for (const auto& [pattern, replacement] : rules)
        ASSERT_EQ(rule_list::Add(pattern, replacement).outcome, Outcome::Done);
}

TEST(RuleListTest, RowsComeInIndexOrderWhateverTheStorageOrder) {
    ScopedConfigHome home;
    SettingsStore store;
    ASSERT_TRUE(store.SetKey(SettingsStore::kRuleKey, KeyCreation::CreateIfMissing));
    // The values are written in reverse index order so that storage order and index order differ.
    store.WriteString("0002b", "y");
    store.WriteString("0001a", "x");
    std::vector<ValueRow> rows = rule_list::Read();
    ASSERT_EQ(rows.size(), 2u);
    // The stored name "0001a" is split into the index "0001" and the pattern "a".
    EXPECT_EQ(rows[0], (ValueRow{"0001", "a", "x"}));
    EXPECT_EQ(rows[1], (ValueRow{"0002", "b", "y"}));
}

TEST(RuleListTest, PatternsAreStoredVerbatim) {
    ScopedConfigHome home;
    // Brackets, backslashes, quotes and braces must all come back byte for byte.
    const std::string pattern = "[0-9]{4} \\(x\\) \"q\" {date}$";
    AddRules({{pattern.c_str(), "{DATE}_$1"}});
    EXPECT_EQ(rule_list::Read(), (std::vector<ValueRow>{{"0001", pattern, "{DATE}_$1"}}));
}

TEST(RuleListTest, DeletingMovesTheFollowingRulesDownAndAddContinuesTheIndexes) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    // Deleting position 1 removes b, and c and d each move down one index, from 0003 and 0004 to
    // 0002 and 0003.
    EXPECT_TRUE(rule_list::Delete(rule_list::Read(), 1).Done());
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"0001a=1", "0002c=3", "0003d=4"}));
    AddRules({{"e", "5"}});
    // With three rules left, the next add takes index 0004.
    EXPECT_EQ(StoredRules().back(), "0004e=5");

    // Position 3 is now e, the last rule, so no other rule is renumbered.
    EXPECT_TRUE(rule_list::Delete(rule_list::Read(), 3).Done());
    EXPECT_EQ(StoredRules(), (std::vector<std::string>{"0001a=1", "0002c=3", "0003d=4"}));
}

TEST(RuleListTest, MovingExchangesTwoIndexesOnly) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    // MoveUp at position 2 swaps c and b, which take 0002 and 0003; a and d keep their names.
    EXPECT_TRUE(rule_list::MoveUp(rule_list::Read(), 2).Done());
    EXPECT_EQ(StoredRules(),
              (std::vector<std::string>{"0001a=1", "0002c=3", "0003b=2", "0004d=4"}));
    // MoveDown at position 0 swaps a with c, which is now second.
    EXPECT_TRUE(rule_list::MoveDown(rule_list::Read(), 0).Done());
    EXPECT_EQ(StoredRules(),
              (std::vector<std::string>{"0001c=3", "0002a=1", "0003b=2", "0004d=4"}));
}

TEST(RuleListTest, AMissingRuleKeyGivesNoRulesAndIsNotCreated) {
    ScopedConfigHome home;
    EXPECT_TRUE(rule_list::Read().empty());
    // The earlier Read left the key uncreated.
    EXPECT_FALSE(SettingsStore().SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));
    // CreateIfMissing creates the key, which is still empty.
    EXPECT_TRUE(rule_list::Read(KeyCreation::CreateIfMissing).empty());
    EXPECT_TRUE(SettingsStore().SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting));
}

TEST(RuleListTest, AValueTooLongToReadStopsTheReading) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}});
    SettingsStore store;
    store.SetKey(SettingsStore::kRuleKey, KeyCreation::OpenExisting);
    // A pattern of 251 bytes makes a 255-byte name, which the rule key cannot give back.
    ASSERT_TRUE(store.WriteString("0002" + std::string(251, 'p'), "x"));
    std::vector<ValueRow> rows;
    // The reading fails, but the rows read before the over-long value are kept.
    EXPECT_FALSE(store.ReadValueRows(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].pattern, "a");
}

// Each limit is checked here, once; the front ends only word the answer.
TEST(RuleListTest, RefusedChangesSayWhyAndChangeNothing) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}});
    const std::vector<ValueRow> rows = rule_list::Read();
    std::string korean85;  // 85 Korean characters: 255 bytes
    for (int i = 0; i < 85; ++i) korean85 += "가";
    struct Case {
        const char* what;
        rule_list::Result result;
        Outcome expected;
    } cases[] = {
        {"empty pattern", rule_list::Add("", "x"), Outcome::PatternEmpty},
        {"pattern of 251 bytes", rule_list::Add(std::string(251, 'p'), "x"),
         Outcome::PatternTooLong},
        {"replacement of 255 bytes", rule_list::Add("p", std::string(255, 'r')),
         Outcome::ReplacementTooLong},
        {"replacement of 85 Korean characters", rule_list::Add("p", korean85),
         Outcome::ReplacementTooLong},
        {"delete past the end", rule_list::Delete(rows, 2), Outcome::NoSuchRule},
        {"up past the end", rule_list::MoveUp(rows, 5), Outcome::NoSuchRule},
        {"down past the end", rule_list::MoveDown(rows, 2), Outcome::NoSuchRule},
        {"the first up", rule_list::MoveUp(rows, 0), Outcome::CannotMove},
        {"the last down", rule_list::MoveDown(rows, 1), Outcome::CannotMove},
    };
    for (const Case& c : cases) {
        // Every call was made when the array was built, so the list still holds only a and b here.
        EXPECT_EQ(c.result.outcome, c.expected) << c.what;
        // A refusal is not a write failure, so no write error is attached.
        EXPECT_FALSE(c.result.writeError) << c.what;
    }
    // None of the refused calls changed the stored rows.
    EXPECT_EQ(rule_list::Read(), rows);

    // A pattern of 250 bytes plus the 4-byte index makes a 254-byte name, and the replacement
    // holds 254 bytes. Each is one byte below the refused 251 and 255.
    EXPECT_TRUE(rule_list::Add(std::string(250, 'p'), std::string(254, 'r')).Done())
        << "the longest that fit";
}

// Rows read before another change no longer say which rule the user meant.
TEST(RuleListTest, ChangesToRowsThatAreNoLongerStoredChangeNothing) {
    ScopedConfigHome home;
    AddRules({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    const std::vector<ValueRow> shown = rule_list::Read();
    ASSERT_TRUE(rule_list::MoveDown(rule_list::Read(), 0).Done());  // elsewhere, meanwhile
    const std::vector<ValueRow> now = rule_list::Read();
    // shown was read before the move, so the positions in it no longer name the same rules; each
    // change is refused as ListChanged.
    EXPECT_EQ(rule_list::Delete(shown, 0).outcome, Outcome::ListChanged);
    EXPECT_EQ(rule_list::MoveUp(shown, 2).outcome, Outcome::ListChanged);
    EXPECT_EQ(rule_list::MoveDown(shown, 1).outcome, Outcome::ListChanged);
    EXPECT_EQ(rule_list::Read(), now);
}

TEST(RuleListTest, AFullListTakesNoMoreRules) {
    ScopedConfigHome home;
    // One rule short of the limit is written straight into the file in one update, rather than
    // through thousands of adds.
    RegistryFile().Update([](RegistryDocument& document) {
        RegistryKey& key = document.CreateKey(SettingsStore::kRuleKey);
        char name[16];
        for (size_t i = 1; i <= rule_list::kMaxRules - 1; ++i) {
            std::snprintf(name, sizeof name, "%04zup", i);
            // The data carries the terminating NUL, as the store keeps strings.
            key.values.push_back({name, kRegSz, std::string("r\0", 2)});
        }
        return true;
    });
    // This add takes 9999, the last four-digit index.
    EXPECT_TRUE(rule_list::Add("last", "r").Done());
    EXPECT_EQ(rule_list::Read().back(), (ValueRow{"9999", "last", "r"}));
    EXPECT_EQ(rule_list::Add("one more", "r").outcome, Outcome::ListFull);
}

TEST(RuleListTest, AChangeThatCannotBeWrittenSaysWhy) {
    ScopedConfigHome home;
    std::string path = RegistryFile::DefaultPath();
    std::filesystem::create_directories(path);  // a folder where the file belongs
    rule_list::Result added = rule_list::Add("a", "1");
    EXPECT_EQ(added.outcome, Outcome::NotWritten);
    // The folder in the file's place makes the file unreadable, and the error names the path and
    // the system's text.
    EXPECT_EQ(added.writeError.FileFailure().problem, RegistryFileProblem::Unreadable);
    EXPECT_NE(added.writeError.Text().find(path), std::string::npos) << added.writeError.Text();
    EXPECT_NE(added.writeError.Text().find("Is a directory"), std::string::npos);
    // Nothing was stored.
    EXPECT_TRUE(rule_list::Read().empty());
}

}  // namespace
}  // namespace sorvane
