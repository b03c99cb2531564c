#pragma once

#include <string>
#include <vector>

#include "settings/SettingNames.h"
#include "settings/SettingsStore.h"
#include "settings/ValueRow.h"

namespace sorvane {

// The ordered rename rules of the rule key: one value a rule, named by its four-digit index and
// its pattern ("%04d%s"), holding the replacement. Every operation uses a store of its own, and
// every change is one locked read-modify-replace of the settings file: it happens wholly or not
// at all, and changes made by several processes at once follow one another.
namespace rule_list {

// A value name is read back up to 254 bytes, four of them the index; the replacement is a text
// value. Four digits number at most 9999 rules.
inline constexpr size_t kMaxPatternBytes = 250;
inline constexpr size_t kMaxReplacementBytes = kMaxTextBytes;
inline constexpr size_t kMaxRules = 9999;

// What a change came to; the front ends word each answer.
enum class Outcome {
    Done,
    PatternEmpty,
    PatternTooLong,      // over kMaxPatternBytes
    ReplacementTooLong,  // over kMaxReplacementBytes
    ListFull,            // kMaxRules rules are stored already
    NoSuchRule,          // the position is past the last row
    CannotMove,          // the first rule up, or the last one down
    ListChanged,         // the stored rules are no longer the rows given: nothing was changed
    NotWritten,          // the settings file was not written: see writeError
};

struct Result {
    Outcome outcome = Outcome::Done;
    SettingsWriteError writeError;  // why, for NotWritten

    bool Done() const { return outcome == Outcome::Done; }
};

// The rules in index order; empty when the rule key is missing, unless it is to be created.
std::vector<ValueRow> Read(KeyCreation creation = KeyCreation::OpenExisting);

// Appends a rule with the next index (the number of rules plus one).
Result Add(const std::string& pattern, const std::string& replacement);

// The following operations work on the rows as last read (the three texts the user sees), and
// change nothing (ListChanged) when the stored rules are no longer those rows.
// Deletes the rule at position (0-based) and moves each following rule down by one index.
Result Delete(const std::vector<ValueRow>& rows, size_t position);
// Exchanges the indexes of the rules at position - 1 and position.
Result MoveUp(const std::vector<ValueRow>& rows, size_t position);
// Exchanges the indexes of the rules at position and position + 1.
Result MoveDown(const std::vector<ValueRow>& rows, size_t position);

}  // namespace rule_list
}  // namespace sorvane
