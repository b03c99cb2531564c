#include "engine/TargetsOnDisk.h"

#include <filesystem>

#include "platform/PathTransfers.h"

namespace sorvane {
namespace {

// Whether anything, a dangling link included, holds the name.
bool NameTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

TargetOnDisk LookAtTarget(const std::string& source, const std::string& target) {
    if (!NameTaken(target)) return TargetOnDisk::Free;
    return CompareFileContent(source, target) == ContentMatch::Same ? TargetOnDisk::SameContent
                                                                    : TargetOnDisk::OtherContent;
}

TargetOnDisk TargetsOnDisk::Look(const std::string& source, const std::string& target) {
    // A target is its folder, "/" and its name.
    if (!FolderExists(std::string_view(target).substr(0, target.rfind('/'))))
        return TargetOnDisk::Free;
    return LookAtTarget(source, target);
}

bool TargetsOnDisk::FolderExists(std::string_view folder) {
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
        std::error_code error;
        std::string path(folder);
        const bool exists = std::filesystem::exists(path, error);
        known = folders_.emplace(std::move(path), exists).first;
    }
    return known->second;
}

}  // namespace sorvane
