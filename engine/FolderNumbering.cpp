#include "engine/FolderNumbering.h"

#include <algorithm>

#include "engine/FileName.h"
#include "platform/FileContent.h"

namespace sorvane {
namespace {

// The name of one file of a unit: the unit's name and the file's ending, cut to what the
// platform holds.
std::string FileNameFor(const std::string& unitName, const std::string& ending) {
    return CutAtCharacterBoundary(unitName + ending, kMaxNameBytes);
}

}  // namespace

std::string FolderNumbering::NumberSuffix(int number) {
    return number > 1 ? "_" + std::to_string(number) : std::string();
}

int FolderNumbering::CountUnit(const std::string& folder) { return ++folders_[folder].unitCount; }

FolderNumbering::NamedUnit FolderNumbering::NameUnit(const std::string& folder,
                                                     const UnitNaming& unit) {
    FolderPlans& plans = folders_[folder];
    std::vector<ContentFingerprint> sources;
    std::optional<std::string> name;
    if (Numbers()) {
        for (size_t i = 0; i < unit.sources.size(); ++i)
            sources.push_back(ContentFingerprint(FileToRead(unit.sources[i]))
                                  .WithSize(i < unit.sizes.size() ? unit.sizes[i] : -1));
        name = unit.unnumbered ? FirstFreeByIndex(folder, plans, unit, sources)
                               : FirstFreeByTrying(plans, unit);
    }
    const bool countsCollisions = !name;
    if (!name) name = unit.nameFor(1);

    NamedUnit named;
    for (size_t i = 0; i < unit.endings.size(); ++i) {
        std::string fileName = FileNameFor(*name, unit.endings[i]);
        const int count =
            GiveName(plans, fileName,
                     i < sources.size() ? std::move(sources[i])
                                        : ContentFingerprint(FileToRead(unit.sources[i])));
        if (count > 1 && countsCollisions) named.collides = true;
        named.fileNames.push_back(std::move(fileName));
    }
    return named;
}

int FolderNumbering::GiveName(FolderPlans& plans, const std::string& name,
                              ContentFingerprint&& source) {
    GivenName& given = plans.names[name];
    if (++given.count == 1 && Numbers()) given.first = std::move(source);
    return given.count;
}

const SourceFile* FolderNumbering::FirstSourceOf(const GivenName& given) {
    return given.first ? given.first->File().Source() : nullptr;
}

bool FolderNumbering::TakeNames(const std::string& folder, std::span<const SourceFile> sources,
                                std::span<const std::string> fileNames) {
    FolderPlans& plans = folders_[folder];
    bool collides = false;
    for (size_t i = 0; i < fileNames.size(); ++i)
        if (GiveName(plans, fileNames[i], ContentFingerprint(FileToRead(sources[i]))) > 1)
            collides = true;
    return collides;
}

// Numbers are passed in order, once for each shape of unit; below the first open number only
// those whose holder has a file's size and hash are compared.
std::optional<std::string> FolderNumbering::FirstFreeByIndex(
    const std::string& folder, FolderPlans& plans, const UnitNaming& unit,
    std::vector<ContentFingerprint>& sources) {
    const std::string& unnumbered = *unit.unnumbered;
    // No name of such a unit comes near the length limit: none is cut.
    auto fileName = [&](int number, size_t file) {
        return unnumbered + NumberSuffix(number) + unit.endings[file];
    };
    auto heldFile = [&](int number) -> std::optional<size_t> {
        for (size_t file = 0; file < unit.endings.size(); ++file)
            if (NameHeld(plans, fileName(number, file))) return file;
        return std::nullopt;
    };
    std::string shape = unnumbered;
    for (const std::string& ending : unit.endings) shape += "/" + ending;  // no name holds "/"
    auto known = plans.series.find(shape);
    if (known == plans.series.end()) {
        // Most names meet no other: they need no series.
        if (!heldFile(1)) return unnumbered;
        known = plans.series.emplace(std::move(shape), NumberSeries()).first;
    }
    NumberSeries& series = known->second;
    while (series.FirstOpen() <= kLastNumber) {
        const int number = series.FirstOpen();
        const std::optional<size_t> held = heldFile(number);
        if (!held) break;
        series.PassHeld(*held, HolderOf(folder, plans, fileName(number, *held)));
    }

    // A number passed frees the unit only where every held name holds its file's own bytes; one
    // of them is the holder the series kept, so only numbers where that holder is alike count.
    std::vector<int> numbers;
    for (size_t file = 0; file < sources.size(); ++file) {
        const std::vector<int> alike = series.NumbersHoldingAlike(file, sources[file], hashCache_);
        numbers.insert(numbers.end(), alike.begin(), alike.end());
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int number : numbers) {
        bool free = true;
        for (size_t file = 0; file < unit.sources.size() && free; ++file)
            free = NameFree(plans, fileName(number, file), unit.sources[file]);
        if (free) return unnumbered + NumberSuffix(number);
    }
    if (series.FirstOpen() > kLastNumber) return std::nullopt;
    return unnumbered + NumberSuffix(series.FirstOpen());
}

// Every number from the first is tried for every file: a name another file holds for one file
// may hold the same bytes for the next, which is then already there.
std::optional<std::string> FolderNumbering::FirstFreeByTrying(const FolderPlans& plans,
                                                              const UnitNaming& unit) {
    for (int number = 1; number <= kLastNumber; ++number) {
        std::string name = unit.nameFor(number);
        bool free = true;
        for (size_t i = 0; i < unit.sources.size() && free; ++i)
            free = NameFree(plans, FileNameFor(name, unit.endings[i]), unit.sources[i]);
        if (free) return name;
    }
    return std::nullopt;
}

// A name is free for a file when neither an earlier plan nor the disk holds it for another file
// with other bytes: a copy of the same bytes is already there, and keeps the name. A link holds
// a name as any other file does, and is never followed to compare.
bool FolderNumbering::NameFree(const FolderPlans& plans, const std::string& name,
                               const SourceFile& source) {
    if (auto given = plans.names.find(name); given != plans.names.end()) {
        const SourceFile* earlier = FirstSourceOf(given->second);
        if (!earlier) return false;
        const ContentMatch match = CompareSources(source, *earlier);
        if (match != ContentMatch::Unreadable) return match == ContentMatch::Same;
        // A move has taken the earlier file away already: it stands under the name now.
        return targetsOnDisk_.Look(source, name) == TargetOnDisk::SameContent;
    }
    const TargetOnDisk onDisk = targetsOnDisk_.Look(source, name);
    return onDisk == TargetOnDisk::Free || onDisk == TargetOnDisk::SameContent;
}

bool FolderNumbering::NameHeld(const FolderPlans& plans, const std::string& name) {
    return plans.names.contains(name) || targetsOnDisk_.Holds(name);
}

ContentFingerprint FolderNumbering::HolderOf(const std::string& folder, const FolderPlans& plans,
                                             const std::string& name) {
    FileToRead onDisk(targetsOnDisk_.Output(), folder, name);
    auto given = plans.names.find(name);
    if (given == plans.names.end() || !given->second.first)
        return ContentFingerprint(std::move(onDisk));
    return given->second.first->WithFallback(std::move(onDisk));
}

int FolderNumbering::TargetCount(std::string_view targetPath) const {
    const size_t slash = targetPath.rfind('/');
    if (slash == std::string_view::npos) return 0;
    auto plans = folders_.find(targetPath.substr(0, slash));
    if (plans == folders_.end()) return 0;
    auto given = plans->second.names.find(targetPath.substr(slash + 1));
    return given == plans->second.names.end() ? 0 : given->second.count;
}

bool FolderNumbering::SharesTargetWithSameBytes(const PlanEntry& entry) const {
    if (!Numbers()) return false;
    const std::string_view target = entry.targetPath;
    const size_t slash = target.rfind('/');
    if (slash == std::string_view::npos) return false;
    auto plans = folders_.find(target.substr(0, slash));
    if (plans == folders_.end()) return false;
    auto given = plans->second.names.find(target.substr(slash + 1));
    if (given == plans->second.names.end()) return false;
    const SourceFile* earlier = FirstSourceOf(given->second);
    return earlier && earlier->Path() != entry.sourcePath &&
           CompareSources(SourceFile(entry.sourcePath, entry.sourceLink), *earlier) ==
               ContentMatch::Same;
}

}  // namespace sorvane
