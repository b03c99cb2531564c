#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PathList.h"
#include "engine/PlanEntry.h"

namespace sorvane {

// The rows of a preview in plan order, one for every file that got a target: its source as its
// place in the scan's list, which the table shares, and its target in a PathList of its own. A
// row costs 16 bytes and the bytes of its target's name, so the plan of a million files stays
// small; a row's paths are put together when asked for.
class PlanTable {
public:
    // A table whose rows come from sources.
    explicit PlanTable(std::shared_ptr<const PathList> sources = std::make_shared<PathList>());

    // Adds a row: the file at sourceIndex of the sources goes to targetPath.
    void Add(size_t sourceIndex, std::string_view targetPath);
    void reserve(size_t rows);

    size_t size() const { return sourceIndexes_.size(); }
    bool empty() const { return sourceIndexes_.empty(); }
    std::string SourcePath(size_t row) const { return (*sources_)[sourceIndexes_[row]]; }
    std::string TargetPath(size_t row) const { return targets_[row]; }
    PlanEntry operator[](size_t row) const { return {SourcePath(row), TargetPath(row)}; }

    // The rows as PlanEntry values, for a range-for.
    class Iterator {
    public:
        Iterator(const PlanTable& table, size_t row) : table_(&table), row_(row) {}
        PlanEntry operator*() const { return (*table_)[row_]; }
        Iterator& operator++() {
            ++row_;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const PlanTable* table_;
        size_t row_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    std::shared_ptr<const PathList> sources_;
    std::vector<uint32_t> sourceIndexes_;
    PathList targets_;
};

}  // namespace sorvane
