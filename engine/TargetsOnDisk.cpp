/*
 * Keeps the way into target folders. EnterFolder makes the asked folder the current one: it is
 * taken from the earlier ones when held there, or else opened through the output folder. The
 * folder it replaces joins the earlier ones. Look and Holds ask only about names in the current
 * folder.
 */
#include "engine/TargetsOnDisk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace sorvane {

namespace {

bool IsOpenAt(const FolderOpening& opening, const std::string& folderPath) {
    // An opening that failed holds no folder, so it never matches a path.
    return opening && opening.folder->Path() == folderPath;
}

}  // namespace

bool TargetsOnDisk::HoldsOpen(const std::string& folderPath) const {
    return IsOpenAt(folder_, folderPath) ||
           std::ranges::any_of(earlier_, [&](const FolderOpening& opening) {
               return IsOpenAt(opening, folderPath);
           });
}

void TargetsOnDisk::KeepOpen(FolderOpening opening) {
    if (!opening) return;
    earlier_.push_back(std::move(opening));
    // The oldest goes first: with 32 held, a 33rd pushes out the front one.
    if (earlier_.size() > kEarlierFoldersHeld) earlier_.erase(earlier_.begin());
}

bool TargetsOnDisk::EnterFolder(const std::string& folderPath, FolderCreation creation) {
    if (IsOpenAt(folder_, folderPath)) return true;
    FolderOpening heldBefore;
    const auto earlier = std::ranges::find_if(
        earlier_, [&](const FolderOpening& opening) { return IsOpenAt(opening, folderPath); });
    if (earlier != earlier_.end()) {
        // Taken out of the list, so that one folder is never held twice.
        heldBefore = std::move(*earlier);
        earlier_.erase(earlier);
    }
    // The folder left behind goes among the earlier ones, where KeepOpen drops it if it failed.
    // folder_ becomes the one found, or an empty opening when none was held.
    KeepOpen(std::exchange(folder_, std::move(heldBefore)));
    if (folder_) return true;
    // A preview changes nothing, so what it found absent stays absent for it.
    if (creation == FolderCreation::OpenOnly) {
        if (auto absent = absent_.find(folderPath); absent != absent_.end()) {
            // The remembered reason is given back with no folder, just as opening it again would
            // give it.
            folder_ = {std::nullopt, absent->second.problem, absent->second.error,
                       absent->second.where};
            return false;
        }
    }
    folder_ = output_.Open(folderPath, creation);
    // Only Missing and LinkInTheWay are remembered; any other problem is tried again on the next
    // entry.
    const bool remembered =
        folder_.problem == FolderProblem::Missing || folder_.problem == FolderProblem::LinkInTheWay;
    if (creation == FolderCreation::OpenOnly && remembered)
        absent_.emplace(folderPath,
                        FolderOpening{std::nullopt, folder_.problem, folder_.error, folder_.where});
    return static_cast<bool>(folder_);
}

TargetOnDisk TargetsOnDisk::Look(const SourceFile& source, const std::string& name) const {
    if (!folder_) return TargetOnDisk::Free;
    switch (folder_.folder->Holds(source, name)) {
        case TargetHolds::Nothing: return TargetOnDisk::Free;
        case TargetHolds::OneFile:
        case TargetHolds::SameContent: return TargetOnDisk::SameContent;
        case TargetHolds::Link: return TargetOnDisk::LinkInTheWay;
        case TargetHolds::OtherContent: break;
    }
    return TargetOnDisk::OtherContent;
}

bool TargetsOnDisk::Holds(const std::string& name) const {
    struct stat status;
    // AT_SYMLINK_NOFOLLOW lets a link, even a dangling one, count as holding the name.
    return folder_ &&
           fstatat(folder_.folder->Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace sorvane
