#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tests/support/ExfatVolume.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpfsMount.h"

namespace sorvane::testing {

// The file systems transfer tests run on: the temporary folder's own (ext4 on the CI machine), a
// tmpfs mounted for the test, and an exFAT volume through FUSE, where no nameless files,
// no-replace renames or hard links exist.
enum class Place { Local, Tmpfs, Exfat };

const char* PlaceName(Place place);

// A source folder and a target folder on the places asked for; one file system when both are
// the same place. Ready() is false where a place cannot be had here (mounting needs root), and
// Problem() says why, for the test to skip with.
class TransferPlaces {
public:
    // Mounted file systems hold the given megabytes.
    TransferPlaces(Place source, Place target, int megabytes = 256);
    ~TransferPlaces();

    bool Ready() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    const std::string& SourceRoot() const { return sourceRoot_; }
    const std::string& TargetRoot() const { return targetRoot_; }

private:
    // The root folder of a place, mounting it first when needed; empty when it cannot be had.
    std::string PlaceFolder(Place place, int megabytes);

    TempFolder temp_;  // first, so that it goes last, after the mounts inside it
    std::optional<TmpfsMount> tmpfs_;
    std::unique_ptr<ExfatVolume> exfat_;
    std::string sourceRoot_;
    std::string targetRoot_;
    std::string problem_;
};

}  // namespace sorvane::testing
