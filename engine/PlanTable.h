#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/FileReport.h"
#include "engine/FileState.h"
#include "engine/PathList.h"
#include "engine/PlanEntry.h"
#include "platform/LocalTime.h"

namespace sorvane {

// Where a row stands among the files that travel together (a pair, a photo and its sidecars).
enum class UnitPlace : uint8_t {
    Alone,   // a file of its own
    Head,    // the first file of a unit
    Member,  // a later file of the unit begun by the nearest Head above it
};

// What a preview knows of one row besides its paths.
struct RowFacts {
    FileState state = FileState::Planned;
    DatedBy datedBy = DatedBy::None;
    UnitPlace unitPlace = UnitPlace::Alone;
    std::optional<LocalDateTime> date;  // the wall-clock time that dated the file
};

// The rows of a preview in plan order, one for every listed file: its source as its place in the
// scan's list, which the table shares, its target in a PathList of its own (empty for a file
// left behind before it got one), its state, how and when it was dated, and its place in its
// unit. A row costs 27 bytes and the bytes of its target's name, so the plan of a million files
// stays small; a row's paths are put together when asked for.
class PlanTable {
public:
    // A table whose rows come from sources.
    explicit PlanTable(std::shared_ptr<const PathList> sources = std::make_shared<PathList>());

    // Adds a row: the file at sourceIndex of the sources goes to targetPath.
    void Add(size_t sourceIndex, std::string_view targetPath, const RowFacts& facts = {});
    void reserve(size_t rows);

    size_t size() const { return sourceIndexes_.size(); }
    bool empty() const { return sourceIndexes_.empty(); }
    std::string SourcePath(size_t row) const { return (*sources_)[sourceIndexes_[row]]; }
    std::string TargetPath(size_t row) const { return targets_[row]; }
    // The paths' folders and names, as views valid while the table lives.
    PathParts SourceParts(size_t row) const { return sources_->Parts(sourceIndexes_[row]); }
    PathParts TargetParts(size_t row) const { return targets_.Parts(row); }
    PlanEntry operator[](size_t row) const { return {SourcePath(row), TargetPath(row)}; }

    FileState State(size_t row) const { return codes_[row].state; }
    DatedBy DatedByOf(size_t row) const { return codes_[row].datedBy; }
    UnitPlace PlaceOf(size_t row) const { return codes_[row].unitPlace; }
    // The wall-clock time that dated the file; nothing for a file that was not dated.
    std::optional<LocalDateTime> DateOf(size_t row) const;
    // The date as one number that sorts as the dates do (YYYYMMDDhhmmss); 0 when not dated.
    uint64_t DateKey(size_t row) const { return dates_[row]; }
    // An AlreadyThere row: the file whose bytes it has; empty otherwise.
    std::string MatchOf(size_t row) const;
    // The whole row as a report.
    FileReport Report(size_t row) const;

    // Changes a row's state once it is known; match is the file an AlreadyThere row matches.
    void SetState(size_t row, FileState state, std::string match = {});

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
    // Three bytes a row.
    struct Codes {
        FileState state;
        DatedBy datedBy;
        UnitPlace unitPlace;
    };

    std::shared_ptr<const PathList> sources_;
    std::vector<uint32_t> sourceIndexes_;
    PathList targets_;
    std::vector<Codes> codes_;
    std::vector<uint64_t> dates_;
    // Few rows match a file of another name: kept aside, by row.
    std::unordered_map<uint32_t, std::string> matches_;
};

// A date as one number that sorts as the dates do: YYYYMMDDhhmmss.
uint64_t DateKeyOf(const LocalDateTime& date);

}  // namespace sorvane
