/*
 * Gives a test a source folder and a target folder, each on the chosen kind of file system inside
 * a temporary folder. The constructor asks PlaceFolder for both places before it checks problem_,
 * so a failed mount on either side leaves both roots unset. When both places are the same kind,
 * they share one mount and are kept apart by the in and out subfolders.
 */
#include "tests/platform/TransferPlaces.h"

#include <sys/stat.h>

namespace sorvane::testing {

const char* PlaceName(Place place) {
    switch (place) {
        case Place::Local: return "local";
        case Place::Tmpfs: return "tmpfs";
        case Place::Exfat: return "exfat";
    }
    return "?";
}

TransferPlaces::TransferPlaces(Place source, Place target, int megabytes) {
    std::string sourcePlace = PlaceFolder(source, megabytes);
    std::string targetPlace = PlaceFolder(target, megabytes);
    if (!problem_.empty()) return;
    sourceRoot_ = sourcePlace + "/in";
    targetRoot_ = targetPlace + "/out";
    mkdir(sourceRoot_.c_str(), 0755);
    mkdir(targetRoot_.c_str(), 0755);
}

TransferPlaces::~TransferPlaces() = default;

std::string TransferPlaces::PlaceFolder(Place place, int megabytes) {
    std::string folder = temp_ / PlaceName(place);
    // Once a mount has failed, no further mount is tried.
    if (place == Place::Local || !problem_.empty()) {
        mkdir(folder.c_str(), 0755);
        return folder;
    }
    if (place == Place::Tmpfs && !tmpfs_) {
        mkdir(folder.c_str(), 0755);
        tmpfs_.emplace(TmpfsMount::Small(folder, std::to_string(megabytes) + "m"));
        if (!tmpfs_->Mounted()) problem_ = "cannot mount a tmpfs here (needs root)";
    }
    if (place == Place::Exfat && !exfat_) {
        exfat_ = std::make_unique<ExfatVolume>(folder, megabytes);
        if (!exfat_->Mounted()) problem_ = "no exFAT volume through FUSE: " + exfat_->Problem();
    }
    return folder;
}

}  // namespace sorvane::testing
