#pragma once

#include <string>

namespace sorvane::testing {

// An exFAT file system in an image file, mounted through FUSE (exfat-fuse) over a folder for the
// object's life, as a memory card or USB stick is on Linux: no nameless files, no no-replace
// rename, no hard links, no permission bits, letter case ignored. Needs root, /dev/fuse, a loop
// device, mkfs.exfat and mount.exfat-fuse; where anything is missing Mounted() is false and
// Problem() says what, so that a test can skip with that message.
class ExfatVolume {
public:
    // Makes an image of the given size beside folder (folder + ".img") and mounts it on folder,
    // which is created when missing.
    ExfatVolume(const std::string& folder, int megabytes);
    ~ExfatVolume();
    ExfatVolume(const ExfatVolume&) = delete;
    ExfatVolume& operator=(const ExfatVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Problem() const { return problem_; }

private:
    bool Mount(int megabytes);
    void Unmount();

    std::string folder_;
    std::string image_;
    std::string loopDevice_;
    std::string problem_;
    bool mounted_ = false;
};

}  // namespace sorvane::testing
