#include "ui/framework/StoredControls.h"

#include <cstring>
#include <limits>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/UnstoredSetting.h"

namespace sorvane {

namespace {
constexpr uint32_t kChecked = 1;
constexpr uint32_t kClear = 0;

bool SameSetting(const StoredControl& a, const StoredControl& b) {
    return std::strcmp(a.setting, b.setting) == 0;
}

int ListIndexOf(uint32_t stored) {
    return stored <= static_cast<uint32_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(stored)
               : -1;
}
}  // namespace

StoredControls::StoredControls(Dialog& dialog, std::span<const StoredControl> table)
    : dialog_(dialog), table_(table) {}

Event StoredControls::StoringEvent(StoredAs how) {
    switch (how) {
        case StoredAs::CheckState:
        case StoredAs::Choice: return Event::Clicked;
        case StoredAs::ListIndex: return Event::SelectionChanged;
        case StoredAs::Text: return Event::TextChanged;
        case StoredAs::TextWhenLeft: return Event::FocusLost;
    }
    return Event::Clicked;
}

void StoredControls::ShowAll() const {
    for (const StoredControl& row : table_) {
        switch (row.how) {
            case StoredAs::CheckState: {
                const bool checked = ReadSettingNumber(SettingsStore(), row.setting) == kChecked;
                dialog_.SetCheck(row.id, checked ? CheckState::Checked : CheckState::Unchecked);
                break;
            }
            case StoredAs::Choice:
                if (IsFirstOfGroup(row)) {
                    ShowChoiceGroup(row.setting);
                }
                break;
            case StoredAs::ListIndex:
                dialog_.SetCurSel(row.id,
                                  ListIndexOf(ReadSettingNumber(SettingsStore(), row.setting)));
                break;
            case StoredAs::Text:
            case StoredAs::TextWhenLeft:
                dialog_.SetText(row.id, ReadSettingText(SettingsStore(), row.setting));
                break;
        }
    }
}

bool StoredControls::IsFirstOfGroup(const StoredControl& row) const {
    for (const StoredControl& other : table_) {
        if (other.how == StoredAs::Choice && SameSetting(other, row)) {
            return &other == &row;
        }
    }
    return false;
}

void StoredControls::ShowChoiceGroup(const char* setting) const {
    const uint32_t stored = ReadSettingNumber(SettingsStore(), setting);
    const SettingDefinition* definition = FindSetting(setting);
    const uint32_t fallback = definition != nullptr ? definition->numberDefault : 0;
    const StoredControl* shown = nullptr;
    const StoredControl* fallbackRow = nullptr;
    for (const StoredControl& row : table_) {
        if (row.how != StoredAs::Choice || std::strcmp(row.setting, setting) != 0) continue;
        if (row.code == stored) shown = &row;
        if (row.code == fallback) fallbackRow = &row;
    }
    if (shown == nullptr && fallbackRow != nullptr) {
        shown = fallbackRow;
        SettingsStore().WriteDword(setting, fallback);
    }
    if (shown != nullptr) {
        dialog_.SetCheck(shown->id, CheckState::Checked);
    }
}

void StoredControls::Store(const StoredControl& row) const {
    SettingsStore store;
    bool stored = true;
    switch (row.how) {
        case StoredAs::CheckState:
            stored = store.WriteDword(row.setting, dialog_.IsChecked(row.id) ? kChecked : kClear);
            break;
        case StoredAs::Choice: stored = store.WriteDword(row.setting, row.code); break;
        case StoredAs::ListIndex: {
            const int index = dialog_.CurSel(row.id);
            if (index >= 0) stored = store.WriteDword(row.setting, static_cast<uint32_t>(index));
            break;
        }
        case StoredAs::Text:
        case StoredAs::TextWhenLeft:
            stored = store.WriteString(row.setting, dialog_.Text(row.id));
            break;
    }
    // A text field stores at every keystroke: the file's trouble is told once per window.
    if (!stored && !unstoredTold_) unstoredTold_ = TellUnstoredSetting(&dialog_, store);
}

}  // namespace sorvane
