#pragma once

#include <cstdint>
#include <span>

#include "settings/SettingsSnapshot.h"
#include "ui/framework/EventMap.h"

namespace sorvane {

class Dialog;

// How a control shows its setting, and which change of the control stores it.
enum class StoredAs {
    CheckState,    // check box: checked for 1, clear otherwise; clicking it stores 1 or 0
    Choice,        // radio button: checked when the setting holds its code; clicking it stores
                   // the code. The radios of one setting form a group; a stored value that none
                   // stands for checks the one of the setting's default and stores that default.
    ListIndex,     // drop-down list: the item of the stored index, none for an index outside the
                   // list; picking an item stores its index
    Text,          // edit field: the stored text; every change stores it, by the user or not
    TextWhenLeft,  // edit field: the stored text; stored when the field loses the focus
    SignedNumber,  // edit field that takes a whole number, "-" before one below zero: the stored
                   // signed DWORD; every change that makes a number stores it, and an empty
                   // field (or a lone sign) stores 0. A number beyond the setting's range cannot
                   // be typed: the user is told the range
};

// One row of a dialog's table of stored controls: {IDC_ADD_WEEKDAY, setting::kAddWeekday,
// StoredAs::CheckState}. A new stored control is one more row; the dialog writes no handler.
struct StoredControl {
    int id;
    const char* setting;
    StoredAs how;
    uint32_t code = 0;  // StoredAs::Choice: the stored value the radio button stands for
};

// The stored value of a named code: StoredCode(FileTypeChoice::AllFiles).
template <class Code>
constexpr uint32_t StoredCode(Code code) {
    return static_cast<uint32_t>(code);
}

// Shows and stores the controls of one dialog's table. Every read passes the default of the
// settings table; a write that fails leaves the old value stored, and when the settings file is
// the cause the user is told once.
class StoredControls {
public:
    // Told when a number beyond its setting's range is typed: the lowest and highest number.
    static constexpr const char* kBeyondRangeMessage =
        "%lld부터 %lld까지의 수만 입력할 수 있습니다.";

    StoredControls(Dialog& dialog, std::span<const StoredControl> table);

    // The change of a control that stores its setting.
    static Event StoringEvent(StoredAs how);

    // Shows every row's stored value, in table order.
    void ShowAll() const;
    // Stores what the row's control shows now.
    void Store(const StoredControl& row) const;

private:
    void ShowChoiceGroup(const char* setting, const SettingsSnapshot& settings) const;
    bool IsFirstOfGroup(const StoredControl& row) const;

    Dialog& dialog_;
    std::span<const StoredControl> table_;
    mutable bool unstoredTold_ = false;
};

}  // namespace sorvane
