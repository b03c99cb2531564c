#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CompanionNames.h"
#include "platform/FolderOps.h"

namespace sorvane {

// Which files of one folder travel together: listed photos and videos with the same stem
// (compared byte for byte) and different extensions form a pair or group, and every file of
// the folder, listed or not, named like a listed photo or video with a sidecar's extension
// ("IMG_1234.xmp" or "IMG_1234.JPG.xmp", the photo's extension exactly as it stands, and the
// forms of Google Takeout's JSON files, see NamingOf) travels with it. A sidecar that more than
// one unit's name fits goes with none. Files of other kinds are never grouped.
class FolderCompanions {
public:
    // Entries of the folder, by index: the members of a unit in name order, then its sidecars.
    struct Unit {
        std::vector<size_t> members;
        std::vector<size_t> sidecars;
    };

    // entries: the folder's entries in scan order; listed[i]: the filters take entry i.
    FolderCompanions(const std::vector<FolderEntry>& entries, const std::vector<bool>& listed);

    // The unit of several files whose first member is entry index: the scan lists them all
    // when it reaches that entry. nullptr when none begins there (the entry is listed alone, or
    // not at all).
    const Unit* UnitAt(size_t index) const;
    // Whether the entry is listed with a unit that begins elsewhere (a later member, a sidecar).
    bool TravelsWithOther(size_t index) const { return roles_[index] == kTravels; }

private:
    // A listed photo or video by its stem.
    struct Member {
        std::string_view stem;
        size_t index;
    };
    // What an entry is to the units: nothing, the first member of units_[role], or a file
    // listed with a unit that begins elsewhere.
    static constexpr int32_t kAlone = -1;
    static constexpr int32_t kTravels = -2;

    void FindMembers(const std::vector<FolderEntry>& entries, const std::vector<bool>& listed);
    void FindSidecars(const std::vector<FolderEntry>& entries);
    std::optional<size_t> UnitNamedBy(const SidecarNaming& naming,
                                      const std::vector<FolderEntry>& entries);
    std::vector<std::string> WholeNameCandidates(const SidecarNaming& naming,
                                                 const std::vector<FolderEntry>& entries);
    // The members of one stem, in name order; empty when no listed photo has it.
    std::pair<size_t, size_t> MembersOf(std::string_view stem) const;
    size_t UnitOf(size_t firstMember);

    std::vector<Member> members_;  // by stem, then name order
    std::vector<Unit> units_;
    std::vector<int32_t> roles_;  // by entry
    // The members' names in byte order, made for the first JSON name that Takeout cut short.
    std::vector<std::string_view> sortedNames_;
};

}  // namespace sorvane
