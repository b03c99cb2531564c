/*
 * Mounts a tmpfs over a folder in the constructor and lazily detaches it in the destructor. The
 * factories choose read-only flags or a size option, and a move leaves the source unmounted so
 * that only one object unmounts.
 */
#include "tests/support/TmpfsMount.h"

#include <sys/mount.h>

namespace sorvane::testing {

TmpfsMount TmpfsMount::ReadOnly(const std::string& folder) { return {folder, MS_RDONLY, ""}; }

TmpfsMount TmpfsMount::Small(const std::string& folder, const std::string& size) {
    return {folder, 0, "size=" + size};
}

TmpfsMount::TmpfsMount(const std::string& folder, unsigned long flags, const std::string& data)
    : folder_(folder) {
    // An empty data string passes no mount options at all.
    mounted_ =
        mount("tmpfs", folder.c_str(), "tmpfs", flags, data.empty() ? nullptr : data.c_str()) == 0;
}

TmpfsMount::TmpfsMount(TmpfsMount&& other) noexcept
    : folder_(std::move(other.folder_)), mounted_(other.mounted_) {
    other.mounted_ = false;
}

TmpfsMount::~TmpfsMount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace sorvane::testing
