#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileState.h"
#include "engine/HistoryFile.h"
#include "engine/RunHistory.h"
#include "platform/LocalTime.h"

namespace sorvane {

// What is left of a unit an earlier run began and did not finish, as the job finds it again:
// where its files were to go and how the unit was dated.
struct ResumedUnit {
    int64_t run = 0;
    int64_t unit = 0;
    std::string outputFolder;
    std::vector<std::string> targets;  // for the files asked about, in their order
    DatedBy datedBy = DatedBy::None;
    std::optional<LocalDateTime> date;
};

// The units earlier runs began and did not finish, by the paths of their files that did not
// arrive. A run killed between the files of a unit, or stopped by a full disk, leaves part of it
// in the output and the rest in the input: the rest must follow under the names the unit began
// with and on the unit's date, not be dated again by what is left of it (a RAW file without its
// photo, a sidecar alone) nor left behind because the scan's filters would not take it alone.
class UnitResume {
public:
    UnitResume() = default;
    // Read from the history; empty where there is none or it cannot be read (a run then fails
    // on its journal, a preview plans as if nothing were unfinished).
    static UnitResume FromHistory(const std::string& historyPath = HistoryFile::DefaultPath());
    explicit UnitResume(std::vector<UnfinishedFile> files);

    bool Empty() const { return files_.empty(); }
    // Whether the file at path is one an earlier unit left unfinished, as it was then.
    bool Has(const std::string& path) const;
    // The earlier unit a unit of the scan resumes: one whose every file it was left unfinished
    // of. Nothing when any of the files is not, or they were of different units.
    std::optional<ResumedUnit> Of(std::span<const std::string> sources) const;

private:
    // The newest run's plan of each path: a unit finished since leaves no plan, and a rerun
    // stopped again plans the same targets anew.
    std::unordered_map<std::string, UnfinishedFile> files_;
};

}  // namespace sorvane
