#pragma once

#include <string>
#include <vector>

#include "settings/ValueRow.h"

namespace sorvane {

// The ordered rename rules of the rule key: one value a rule, named by its four-digit index and
// its pattern ("%04d%s"), holding the replacement. Every operation uses a store of its own.
namespace rule_list {

// The rules in index order; empty when the rule key is missing. With createKey the key is made.
std::vector<ValueRow> Read(bool createKey);

// Appends a rule with the next index.
bool Add(const std::string& pattern, const std::string& replacement);

// The following operations work on the rows as last read (the three texts the user sees).
// Deletes the rule at position (0-based) and moves each following rule down by one index.
void Delete(const std::vector<ValueRow>& rows, size_t position);
// Exchanges the indexes of the rules at position - 1 and position.
void MoveUp(const std::vector<ValueRow>& rows, size_t position);
// Exchanges the indexes of the rules at position and position + 1.
void MoveDown(const std::vector<ValueRow>& rows, size_t position);

}  // namespace rule_list
}  // namespace sorvane
