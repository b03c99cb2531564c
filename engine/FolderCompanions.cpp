#include "engine/FolderCompanions.h"

#include "engine/CompanionNames.h"
#include "metadata/ContainerKind.h"

namespace sorvane {
namespace {

std::string_view StemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

}  // namespace

FolderCompanions::FolderCompanions(const std::vector<FolderEntry>& entries,
                                   const std::vector<bool>& listed)
    : travels_(entries.size(), false) {
    FindMembers(entries, listed);
    FindSidecars(entries);
    Finish();
}

void FolderCompanions::FindMembers(const std::vector<FolderEntry>& entries,
                                   const std::vector<bool>& listed) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view name = entries[i].name;
        if (!listed[i] || !IsPhotoOrVideoName(name)) continue;
        auto [unit, added] = unitByStem_.try_emplace(StemOf(name), units_.size());
        if (added) units_.emplace_back();
        units_[unit->second].members.push_back(i);
        unitByMemberName_.emplace(name, unit->second);
    }
}

// A sidecar named after a member's whole name goes with that member's unit; one named after the
// stem with the unit of that stem.
void FolderCompanions::FindSidecars(const std::vector<FolderEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const FolderEntry& entry = entries[i];
        if (entry.kind != EntryKind::File || entry.hidden || !IsSidecarName(entry.name)) continue;
        const std::string_view base = SidecarBase(entry.name);
        size_t unit = 0;
        if (auto member = unitByMemberName_.find(base); member != unitByMemberName_.end())
            unit = member->second;
        else if (auto stem = unitByStem_.find(base); stem != unitByStem_.end())
            unit = stem->second;
        else
            continue;
        units_[unit].sidecars.push_back(i);
        travels_[i] = true;
    }
}

void FolderCompanions::Finish() {
    for (size_t u = 0; u < units_.size(); ++u) {
        const Unit& unit = units_[u];
        if (unit.members.size() + unit.sidecars.size() < 2) continue;
        for (size_t member = 1; member < unit.members.size(); ++member)
            travels_[unit.members[member]] = true;
        unitByFirstEntry_.emplace(unit.members.front(), u);
    }
}

const FolderCompanions::Unit* FolderCompanions::UnitAt(size_t index) const {
    auto unit = unitByFirstEntry_.find(index);
    return unit == unitByFirstEntry_.end() ? nullptr : &units_[unit->second];
}

}  // namespace sorvane
