/*
 * Binds the folder onto itself, then remounts that bind read-only; only a bind that worked is
 * undone at the end, detached so that open files do not block it.
 */
#include "tests/support/ReadOnlyBindMount.h"

#include <sys/mount.h>

namespace sorvane::testing {

ReadOnlyBindMount::ReadOnlyBindMount(const std::string& folder) : folder_(folder) {
    bound_ = mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    readOnly_ = bound_ && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) == 0;
}

ReadOnlyBindMount::~ReadOnlyBindMount() {
    if (bound_) umount2(folder_.c_str(), MNT_DETACH);
}

}  // namespace sorvane::testing
