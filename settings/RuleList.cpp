/*
 * Edits the rule key through SettingsStore. EditRules writes one edit on the key as stored, and
 * only when that edit answers Done; ChangeShownRows first checks that the stored rows still equal
 * the caller's. Delete, MoveUp and MoveDown rename values so that each name carries its rule's new
 * index.
 */
#include "settings/RuleList.h"

#include <cstdio>
#include <functional>

namespace sorvane::rule_list {
namespace {

std::string IndexText(size_t index) {
    char text[24];
    // Pads to at least four digits with zeros, so 7 gives "0007"; 24 chars hold the digits of any
    // size_t.
    std::snprintf(text, sizeof text, "%04zu", index);
    return text;
}

std::string ValueName(const ValueRow& row) { return row.index + row.pattern; }

RegistryValue RuleValue(const std::string& name, const std::string& replacement) {
    return {name, kRegSz, replacement + '\0'};
}

bool StoredRowsAre(const RegistryKey& key, const std::vector<ValueRow>& rows) {
    std::vector<ValueRow> stored;
    // Rows that cannot be read count as changed.
    return AppendValueRows(key, stored) && stored == rows;
}

// Runs edit on the rule key as stored, in one locked update of the file; edit refuses by
// answering another outcome than Done, and then nothing is written.
Result EditRules(const std::function<Outcome(RegistryKey& key)>& edit) {
    SettingsStore store;
    Result result;
    bool written = store.SetKey(SettingsStore::kRuleKey, KeyCreation::CreateIfMissing) &&
                   store.EditValues([&](RegistryKey& key) {
                       result.outcome = edit(key);
                       return result.Done();
                   });
    // A refusal keeps its own outcome; only an edit that agreed, or a key that could not be set
    // (result still Done), becomes NotWritten.
    if (!written && result.Done()) {
        result.outcome = Outcome::NotWritten;
        result.writeError = store.LastWriteError();
    }
    return result;
}

// Changes the stored rules only while they are still the rows given.
Result ChangeShownRows(const std::vector<ValueRow>& rows,
                       const std::function<void(RegistryKey& key)>& change) {
    return EditRules([&](RegistryKey& key) {
        if (!StoredRowsAre(key, rows)) return Outcome::ListChanged;
        change(key);
        return Outcome::Done;
    });
}

Result ExchangeIndexes(const std::vector<ValueRow>& rows, size_t first) {
    const ValueRow& a = rows[first];
    const ValueRow& b = rows[first + 1];
    return ChangeShownRows(rows, [&](RegistryKey& key) {
        // Both old names go before either new one is set: with equal patterns the new names are
        // the old ones, and a later removal would delete them.
        key.RemoveValue(ValueName(a));
        key.RemoveValue(ValueName(b));
        // Index 0002 for p and index 0003 for q become 0002 for q and 0003 for p, each pattern
        // keeping its replacement.
        key.SetValue(RuleValue(a.index + b.pattern, b.replacement));
        key.SetValue(RuleValue(b.index + a.pattern, a.replacement));
    });
}

Result Refused(Outcome outcome) { return Result{outcome, {}}; }

}  // namespace

std::vector<ValueRow> Read(KeyCreation creation) {
    std::vector<ValueRow> rows;
    SettingsStore store;
    if (store.SetKey(SettingsStore::kRuleKey, creation)) store.ReadValueRows(rows);
    return rows;
}

Result Add(const std::string& pattern, const std::string& replacement) {
    if (pattern.empty()) return Refused(Outcome::PatternEmpty);
    if (pattern.size() > kMaxPatternBytes) return Refused(Outcome::PatternTooLong);
    if (replacement.size() > kMaxReplacementBytes) return Refused(Outcome::ReplacementTooLong);
    return EditRules([&](RegistryKey& key) {
        if (key.values.size() >= kMaxRules) return Outcome::ListFull;
        // With 3 rules stored, the new one is named "0004" + pattern.
        key.SetValue(RuleValue(IndexText(key.values.size() + 1) + pattern, replacement));
        return Outcome::Done;
    });
}

Result Delete(const std::vector<ValueRow>& rows, size_t position) {
    if (position >= rows.size()) return Refused(Outcome::NoSuchRule);
    return ChangeShownRows(rows, [&](RegistryKey& key) {
        // Each following row at position i is given index IndexText(i): deleting position 0 of
        // 0001a, 0002b and 0003c leaves 0001b and 0002c.
        key.RemoveValue(ValueName(rows[position]));
        for (size_t i = position + 1; i < rows.size(); ++i) {
            key.RemoveValue(ValueName(rows[i]));
            key.SetValue(RuleValue(IndexText(i) + rows[i].pattern, rows[i].replacement));
        }
    });
}

Result MoveUp(const std::vector<ValueRow>& rows, size_t position) {
    if (position >= rows.size()) return Refused(Outcome::NoSuchRule);
    if (position == 0) return Refused(Outcome::CannotMove);
    // ExchangeIndexes reads rows[first + 1], which the checks above keep in range.
    return ExchangeIndexes(rows, position - 1);
}

Result MoveDown(const std::vector<ValueRow>& rows, size_t position) {
    if (position >= rows.size()) return Refused(Outcome::NoSuchRule);
    if (position + 1 == rows.size()) return Refused(Outcome::CannotMove);
    return ExchangeIndexes(rows, position);
}

}  // namespace sorvane::rule_list
