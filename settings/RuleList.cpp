#include "settings/RuleList.h"

#include <cstdio>

#include "settings/SettingsStore.h"

namespace sorvane::rule_list {
namespace {

std::string IndexText(size_t index) {
    char text[24];
    std::snprintf(text, sizeof text, "%04zu", index);
    return text;
}

std::string ValueName(const ValueRow& row) { return row.index + row.pattern; }

void ExchangeIndexes(const ValueRow& a, const ValueRow& b) {
    SettingsStore store;
    if (!store.SetKey(SettingsStore::kRuleKey, false)) return;
    store.DeleteValue(ValueName(a));
    store.DeleteValue(ValueName(b));
    store.WriteString(a.index + b.pattern, b.replacement);
    store.WriteString(b.index + a.pattern, a.replacement);
}

}  // namespace

std::vector<ValueRow> Read(bool createKey) {
    std::vector<ValueRow> rows;
    SettingsStore store;
    if (store.SetKey(SettingsStore::kRuleKey, createKey)) store.ReadValueRows(rows);
    return rows;
}

bool Add(const std::string& pattern, const std::string& replacement) {
    SettingsStore store;
    if (!store.SetKey(SettingsStore::kRuleKey, true)) return false;
    int count = store.CountValues();
    return store.WriteString(IndexText(static_cast<size_t>(count + 1)) + pattern, replacement);
}

void Delete(const std::vector<ValueRow>& rows, size_t position) {
    if (position >= rows.size()) return;
    SettingsStore store;
    if (!store.SetKey(SettingsStore::kRuleKey, false)) return;
    store.DeleteValue(ValueName(rows[position]));
    for (size_t i = position + 1; i < rows.size(); ++i) {
        store.DeleteValue(ValueName(rows[i]));
        store.WriteString(IndexText(i) + rows[i].pattern, rows[i].replacement);
    }
}

void MoveUp(const std::vector<ValueRow>& rows, size_t position) {
    if (position < 1 || position >= rows.size()) return;
    ExchangeIndexes(rows[position - 1], rows[position]);
}

void MoveDown(const std::vector<ValueRow>& rows, size_t position) {
    if (position + 1 >= rows.size()) return;
    ExchangeIndexes(rows[position], rows[position + 1]);
}

}  // namespace sorvane::rule_list
