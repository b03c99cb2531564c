/*
 * Fills and reads the plan's compact rows. Each Add appends to four parallel vectors and to the
 * target PathList, so a row has the same index in all of them. A match for an AlreadyThere row
 * lives in a side map only while it is not empty.
 */
#include "engine/PlanTable.h"

namespace sorvane {

uint64_t DateKeyOf(const LocalDateTime& date) {
    uint64_t key = static_cast<uint64_t>(date.year);
    // Each later part multiplies the key by 100 and adds itself, giving YYYYMMDDhhmmss as long as
    // every part is below 100.
    for (int part : {date.month, date.day, date.hour, date.minute, date.second})
        key = key * 100 + static_cast<uint64_t>(part);
    return key;
}

PlanTable::PlanTable(std::shared_ptr<const PathList> sources) : sources_(std::move(sources)) {}

void PlanTable::Add(size_t sourceIndex, std::string_view targetPath, const RowFacts& facts) {
    sourceIndexes_.push_back(static_cast<uint32_t>(sourceIndex));
    targets_.Append(targetPath);
    codes_.push_back({facts.state, facts.datedBy, facts.unitPlace});
    // 0 stands for no date; DateOf turns it back into nothing.
    dates_.push_back(facts.date ? DateKeyOf(*facts.date) : 0);
}

void PlanTable::reserve(size_t rows) {
    sourceIndexes_.reserve(rows);
    targets_.reserve(rows);
    codes_.reserve(rows);
    dates_.reserve(rows);
}

std::optional<LocalDateTime> PlanTable::DateOf(size_t row) const {
    uint64_t key = dates_[row];
    if (key == 0) return std::nullopt;
    LocalDateTime date;
    // Parts are peeled from the low end, second first, two digits each; what is left is the year.
    for (int* part : {&date.second, &date.minute, &date.hour, &date.day, &date.month}) {
        *part = static_cast<int>(key % 100);
        key /= 100;
    }
    date.year = static_cast<int>(key);
    return date;
}

std::string PlanTable::MatchOf(size_t row) const {
    auto match = matches_.find(static_cast<uint32_t>(row));
    return match == matches_.end() ? std::string() : match->second;
}

FileReport PlanTable::Report(size_t row) const {
    return {SourcePath(row), TargetPath(row), State(row), DatedByOf(row), DateOf(row),
            MatchOf(row)};
}

void PlanTable::SetState(size_t row, FileState state, std::string match) {
    codes_[row].state = state;
    // An empty match drops any earlier one, so matches_ holds only rows that have a match.
    if (match.empty())
        matches_.erase(static_cast<uint32_t>(row));
    else
        matches_[static_cast<uint32_t>(row)] = std::move(match);
}

}  // namespace sorvane
