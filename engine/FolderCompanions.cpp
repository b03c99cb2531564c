#include "engine/FolderCompanions.h"

#include <algorithm>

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

// A sidecar goes with the unit of the member it is named after, by its whole name (in any of the
// forms of NamingOf) or else by its stem.
void FolderCompanions::FindSidecars(const std::vector<FolderEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const FolderEntry& entry = entries[i];
        if (entry.kind != EntryKind::File || entry.hidden || !IsSidecarName(entry.name)) continue;
        const std::optional<size_t> first = UnitNamedBy(NamingOf(entry.name), entries);
        if (!first) continue;
        units_[UnitOf(*first)].sidecars.push_back(i);
        roles_[i] = kTravels;
    }
}

// The first member (in members_) of the stem the sidecar goes with; nothing when no listed
// member, or more than one stem's, fits it.
std::optional<size_t> FolderCompanions::UnitNamedBy(const SidecarNaming& naming,
                                                    const std::vector<FolderEntry>& entries) {
    std::optional<size_t> found;
    bool several = false;
    auto consider = [&](std::pair<size_t, size_t> stemMembers, SidecarMatch wanted) {
        for (size_t m = stemMembers.first; m < stemMembers.second; ++m) {
            if (MatchOf(naming, entries[members_[m].index].name) != wanted) continue;
            several = several || (found && *found != stemMembers.first);
            found = stemMembers.first;
            return;
        }
    };
    for (std::string_view name : WholeNameCandidates(naming, entries))
        consider(MembersOf(StemOf(name)), SidecarMatch::kWholeName);
    if (!found && naming.form != SidecarNaming::Form::kName) {
        const std::string stem = std::string(naming.base) + std::string(naming.number);
        consider(MembersOf(stem), SidecarMatch::kStem);
    }
    return several ? std::nullopt : found;
}

// Names of members a sidecar may be named after, as whole names: the one its name spells out,
// or, for a name Takeout cut short, every member name that begins the same.
std::vector<std::string> FolderCompanions::WholeNameCandidates(
    const SidecarNaming& naming, const std::vector<FolderEntry>& entries) {
    std::vector<std::string> names;
    if (naming.form != SidecarNaming::Form::kCutName) {
        // The number goes back before the extension: "IMG.JPG(1).json" is "IMG(1).JPG"'s.
        const std::string_view base = naming.base;
        const size_t dot = base.rfind('.');
        const size_t at = dot == std::string_view::npos ? base.size() : dot;
        names.push_back(std::string(base.substr(0, at)) + std::string(naming.number) +
                        std::string(base.substr(at)));
        return names;
    }
    if (!naming.number.empty()) {  // rare: looked for one by one
        for (const Member& member : members_) {
            const std::string& name = entries[member.index].name;
            if (MatchOf(naming, name) == SidecarMatch::kWholeName) names.push_back(name);
        }
        return names;
    }
    if (sortedNames_.empty()) {
        for (const Member& member : members_) sortedNames_.push_back(entries[member.index].name);
        std::sort(sortedNames_.begin(), sortedNames_.end());
    }
    // Names that go on past the cut, and names the cut went past into Takeout's supplement.
    const std::string_view base = naming.base;
    for (auto name = std::lower_bound(sortedNames_.begin(), sortedNames_.end(), base);
         name != sortedNames_.end() && name->starts_with(base); ++name)
        names.emplace_back(*name);
    const size_t shortest =
        base.size() > kTakeoutSupplement.size() ? base.size() - kTakeoutSupplement.size() : 0;
    for (size_t length = shortest; length < base.size(); ++length) {
        if (!kTakeoutSupplement.starts_with(base.substr(length))) continue;
        if (std::binary_search(sortedNames_.begin(), sortedNames_.end(), base.substr(0, length)))
            names.emplace_back(base.substr(0, length));
    }
    return names;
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
