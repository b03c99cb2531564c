/*
 * Binds each row of a dialog's table to one setting. ShowAll reads a single snapshot and puts
 * every row's value into its control; Store writes one row's control back when that row's storing
 * event comes. At construction, signed number fields get a validator that refuses text outside the
 * setting's range and tells the user the range. The radio rows of one setting are shown together,
 * from their first row. unstoredTold_ lets the settings file's error be shown at most once for
 * each StoredControls.
 */
#include "ui/framework/StoredControls.h"

#include <QLineEdit>
#include <QValidator>

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/Formatted.h"
#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "ui/framework/Dialog.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/UnstoredSetting.h"

namespace sorvane {

namespace {
constexpr uint32_t kChecked = 1;
constexpr uint32_t kClear = 0;

// Rows of one group are matched by the text of their setting name, not by its pointer.
bool SameSetting(const StoredControl& a, const StoredControl& b) {
    return std::strcmp(a.setting, b.setting) == 0;
}

// The number a signed number field shows, blanks and a "+" allowed around it: 0 while it is
// cleared or holds a lone sign (a number being typed), nothing while it holds no whole number.
// A number too long for 64 bits stands beyond every range.
std::optional<int64_t> SignedNumberOf(const std::string& text) {
    // Traced: " +12 " gives 12, "" and "-" give 0, "12a" gives nothing, and a run of twenty 9s
    // gives the int64 maximum.
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits == "-") return 0;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Text that from_chars does not consume to its end is no number: for "12a" it stops at 'a'.
    if (end != digits.data() + digits.size()) return std::nullopt;
    // Digits too long for 64 bits are clamped to the nearest int64 end, so the range check refuses
    // them as beyond the range and the user is told why.
    if (error == std::errc::result_out_of_range) {
        return digits.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                       : std::numeric_limits<int64_t>::max();
    }
    if (error != std::errc()) return std::nullopt;
    return number;
}

// A setting missing from the definitions takes the full int32 range.
NumberRange RangeOf(const char* setting) {
    const SettingDefinition* definition = FindSetting(setting);
    return definition != nullptr ? SettingNumberRange(*definition)
                                 : NumberRange{std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()};
}

// Lets into a signed number field only what a number of the setting's range is typed with, and
// remembers whether the last text it refused was a number beyond the range.
class NumberFieldValidator : public QValidator {
public:
    NumberFieldValidator(NumberRange range, QObject* parent) : QValidator(parent), range_(range) {}

    // The answer is only ever Acceptable or Invalid. A half-typed "-" still passes because
    // SignedNumberOf reads it as 0.
    State validate(QString& input, int&) const override {
        const std::optional<int64_t> number = SignedNumberOf(input.toStdString());
        // The flag is rewritten at every call, so it describes only the last text. With a range of
        // 0 to 100, "150" sets it and "15x" clears it, so only the first of these is told.
        refusedBeyondRange_ = number && !range_.Holds(*number);
        return number && !refusedBeyondRange_ ? Acceptable : Invalid;
    }

    bool RefusedBeyondRange() const { return refusedBeyondRange_; }
    NumberRange Range() const { return range_; }

private:
    NumberRange range_;
    mutable bool refusedBeyondRange_ = false;
};

// Stored values above INT_MAX become -1 instead of wrapping to some other negative index.
int ListIndexOf(uint32_t stored) {
    return stored <= static_cast<uint32_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(stored)
               : -1;
}
}  // namespace

StoredControls::StoredControls(Dialog& dialog, std::span<const StoredControl> table)
    : dialog_(dialog), table_(table) {
    for (const StoredControl& row : table_) {
        // Only SignedNumber rows whose control is found as a QLineEdit get a validator; every
        // other row is skipped.
        auto* field =
            row.how == StoredAs::SignedNumber ? dialog_.Control<QLineEdit>(row.id) : nullptr;
        if (field == nullptr) continue;
        // The validator is parented to its field, so it lives and goes with that field.
        auto* numbers = new NumberFieldValidator(RangeOf(row.setting), field);
        field->setValidator(numbers);
        // A key that is no part of a number just does nothing; a number beyond the range is
        // told, as the user may not see why the last digit did not come.
        QObject::connect(field, &QLineEdit::inputRejected, field, [this, numbers] {
            // inputRejected also comes for a key that makes no number; the flag keeps those
            // silent.
            if (!numbers->RefusedBeyondRange()) return;
            const NumberRange range = numbers->Range();
            MessageBox(&dialog_,
                       Formatted(kBeyondRangeMessage, static_cast<long long>(range.lowest),
                                 static_cast<long long>(range.highest)));
        });
    }
}

Event StoredControls::StoringEvent(StoredAs how) {
    switch (how) {
        case StoredAs::CheckState:
        case StoredAs::Choice: return Event::Clicked;
        case StoredAs::ListIndex: return Event::SelectionChanged;
        case StoredAs::Text:
        case StoredAs::SignedNumber: return Event::TextChanged;
        case StoredAs::TextWhenLeft: return Event::FocusLost;
    }
    // This is reached only for a value outside the enumerators.
    return Event::Clicked;
}

void StoredControls::ShowAll() const {
    const SettingsSnapshot settings = SettingsStore().Snapshot();  // one read for every row
    for (const StoredControl& row : table_) {
        switch (row.how) {
            case StoredAs::CheckState: {
                // Any stored value other than 1 shows as unchecked.
                const bool checked = ReadSettingNumber(settings, row.setting) == kChecked;
                dialog_.SetCheck(row.id, checked ? CheckState::Checked : CheckState::Unchecked);
                break;
            }
            case StoredAs::Choice:
                // Only the group's first row shows the group, so its read and any fallback write
                // happen once per ShowAll.
                if (IsFirstOfGroup(row)) {
                    ShowChoiceGroup(row.setting, settings);
                }
                break;
            case StoredAs::ListIndex:
                dialog_.SetCurSel(row.id, ListIndexOf(ReadSettingNumber(settings, row.setting)));
                break;
            case StoredAs::Text:
            case StoredAs::TextWhenLeft:
                dialog_.SetText(row.id, ReadSettingText(settings, row.setting));
                break;
            case StoredAs::SignedNumber: {
                // The stored DWORD is read as int32, so 4294967295 shows as "-1".
                const auto number = static_cast<int32_t>(ReadSettingNumber(settings, row.setting));
                dialog_.SetText(row.id, std::to_string(number));
                break;
            }
        }
    }
}

// The first Choice row with this setting decides; the answer is true only when that row is this
// one, compared by address.
bool StoredControls::IsFirstOfGroup(const StoredControl& row) const {
    for (const StoredControl& other : table_) {
        if (other.how == StoredAs::Choice && SameSetting(other, row)) {
            return &other == &row;
        }
    }
    return false;
}

void StoredControls::ShowChoiceGroup(const char* setting, const SettingsSnapshot& settings) const {
    const uint32_t stored = ReadSettingNumber(settings, setting);
    const SettingDefinition* definition = FindSetting(setting);
    const uint32_t fallback = definition != nullptr ? definition->numberDefault : 0;
    const StoredControl* shown = nullptr;
    const StoredControl* fallbackRow = nullptr;
    for (const StoredControl& row : table_) {
        if (row.how != StoredAs::Choice || std::strcmp(row.setting, setting) != 0) continue;
        // When two radios share a code, the later one in the table is checked.
        if (row.code == stored) shown = &row;
        if (row.code == fallback) fallbackRow = &row;
    }
    // A stored value that no radio stands for checks the default's radio and writes the default
    // back. When the default has no radio either, nothing is checked and nothing is written.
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
            // With no item picked (-1), nothing is written and the write counts as done.
            if (index >= 0) stored = store.WriteDword(row.setting, static_cast<uint32_t>(index));
            break;
        }
        case StoredAs::Text:
        case StoredAs::TextWhenLeft:
            stored = store.WriteString(row.setting, dialog_.Text(row.id));
            break;
        case StoredAs::SignedNumber: {
            // A number beyond the range stays unstored (shown, it was stored by an older version).
            const std::optional<int64_t> number = SignedNumberOf(dialog_.Text(row.id));
            if (number && RangeOf(row.setting).Holds(*number))
                stored = store.WriteDword(row.setting, static_cast<uint32_t>(*number));
            break;
        }
    }
    // A text field stores at every keystroke: the file's trouble is told once per window.
    if (!stored && !unstoredTold_) unstoredTold_ = TellUnstoredSetting(&dialog_, store);
}

}  // namespace sorvane
