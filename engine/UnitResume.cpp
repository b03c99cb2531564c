#include "engine/UnitResume.h"

#include <sys/stat.h>

#include "engine/SqliteDatabase.h"

namespace sorvane {

UnitResume UnitResume::FromHistory(const std::string& historyPath) {
    // A preview before the first run makes no history for nothing to be read from it.
    struct stat status;
    if (lstat(historyPath.c_str(), &status) != 0) return {};
    auto opened = RunHistory::Open(historyPath);
    if (!std::holds_alternative<std::unique_ptr<RunHistory>>(opened)) return {};
    try {
        return UnitResume(std::get<0>(opened)->UnfinishedUnitFiles());
    } catch (const SqliteError&) {
        return {};
    }
}

UnitResume::UnitResume(std::vector<UnfinishedFile> files) {
    for (UnfinishedFile& file : files) {  // oldest run first: the newest plan stays
        std::string source = file.file.sourcePath;
        files_.insert_or_assign(std::move(source), std::move(file));
    }
}

namespace {

// The file at path is still the one the unit was planned with: a card used again may hold
// another photo under the same name.
bool SameSourceAsPlanned(const UnfinishedFile& file) {
    struct stat status;
    if (!file.source || stat(file.file.sourcePath.c_str(), &status) != 0) return false;
    FileKey now = FileKey::Of(status);
    now.changeNs = 0;
    return now == *file.source;
}

}  // namespace

bool UnitResume::Has(const std::string& path) const {
    const auto found = files_.find(path);
    return found != files_.end() && SameSourceAsPlanned(found->second);
}

std::optional<ResumedUnit> UnitResume::Of(std::span<const std::string> sources) const {
    if (files_.empty() || sources.empty()) return std::nullopt;
    ResumedUnit resumed;
    for (const std::string& source : sources) {
        const auto found = files_.find(source);
        if (found == files_.end()) return std::nullopt;
        const UnfinishedFile& file = found->second;
        if (!SameSourceAsPlanned(file)) return std::nullopt;
        if (resumed.targets.empty()) {
            resumed.run = file.run;
            resumed.unit = file.unit;
            resumed.outputFolder = file.outputFolder;
            resumed.datedBy = file.datedBy;
            resumed.date = file.date;
        } else if (file.run != resumed.run || file.unit != resumed.unit) {
            return std::nullopt;
        }
        resumed.targets.push_back(file.file.targetPath);
    }
    return resumed;
}

}  // namespace sorvane
