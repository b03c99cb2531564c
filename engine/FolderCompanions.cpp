#include "engine/FolderCompanions.h"

#include <algorithm>
#include <tuple>

#include "engine/CompanionNames.h"
#include "metadata/ContainerKind.h"

namespace sorvane {
namespace {

std::string_view StemOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

}  // namespace

// Kept in sorted vectors rather than hashed: a folder of a thousand photos without a single
// pair or sidecar should cost next to nothing beyond its listing.
FolderCompanions::FolderCompanions(const std::vector<FolderEntry>& entries,
                                   const std::vector<bool>& listed)
    : roles_(entries.size(), kAlone) {
    FindMembers(entries, listed);
    FindSidecars(entries);
}

// Members of one stem that are several form a unit.
void FolderCompanions::FindMembers(const std::vector<FolderEntry>& entries,
                                   const std::vector<bool>& listed) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (listed[i] && IsPhotoOrVideoName(entries[i].name))
            members_.push_back({StemOf(entries[i].name), i});
    std::sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
        return a.stem != b.stem ? a.stem < b.stem : a.index < b.index;
    });
    for (size_t first = 0, next = 1; first < members_.size(); first = next++) {
        while (next < members_.size() && members_[next].stem == members_[first].stem) ++next;
        if (next - first < 2) continue;
        Unit& unit = units_[UnitOf(first)];
        for (size_t m = first + 1; m < next; ++m) {
            unit.members.push_back(members_[m].index);
            roles_[members_[m].index] = kTravels;
        }
    }
}

// A sidecar named after a member's whole name goes with that member's unit; one named after the
// stem with the unit of that stem.
void FolderCompanions::FindSidecars(const std::vector<FolderEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const FolderEntry& entry = entries[i];
        if (entry.kind != EntryKind::File || entry.hidden || !IsSidecarName(entry.name)) continue;
        const std::string_view base = SidecarBase(entry.name);
        auto [begin, end] = MembersOf(StemOf(base));
        const bool namedAfterMember =
            std::any_of(members_.begin() + begin, members_.begin() + end,
                        [&](const Member& member) { return entries[member.index].name == base; });
        if (!namedAfterMember) std::tie(begin, end) = MembersOf(base);
        if (begin == end) continue;
        units_[UnitOf(begin)].sidecars.push_back(i);
        roles_[i] = kTravels;
    }
}

std::pair<size_t, size_t> FolderCompanions::MembersOf(std::string_view stem) const {
    auto [begin, end] =
        std::equal_range(members_.begin(), members_.end(), Member{stem, 0},
                         [](const Member& a, const Member& b) { return a.stem < b.stem; });
    return {static_cast<size_t>(begin - members_.begin()),
            static_cast<size_t>(end - members_.begin())};
}

// The unit whose first member is members_[firstMember], made when first needed.
size_t FolderCompanions::UnitOf(size_t firstMember) {
    const size_t entry = members_[firstMember].index;
    if (roles_[entry] < 0) {
        roles_[entry] = static_cast<int32_t>(units_.size());
        units_.push_back({{entry}, {}});
    }
    return static_cast<size_t>(roles_[entry]);
}

const FolderCompanions::Unit* FolderCompanions::UnitAt(size_t index) const {
    return roles_[index] >= 0 ? &units_[static_cast<size_t>(roles_[index])] : nullptr;
}

}  // namespace sorvane
