#pragma once

#include <string>

namespace sorvane::testing {

// A folder made read-only where it stands, with everything in it, for the object's life: a bind
// mount of the folder onto itself, remounted read-only. Writes there fail with EROFS, as on a
// read-only file system. Mounting needs root; ReadOnly() tells whether it worked, so that a test
// can skip with a clear message where it cannot.
class ReadOnlyBindMount {
public:
    explicit ReadOnlyBindMount(const std::string& folder);
    ~ReadOnlyBindMount();
    ReadOnlyBindMount(const ReadOnlyBindMount&) = delete;
    ReadOnlyBindMount& operator=(const ReadOnlyBindMount&) = delete;

    bool ReadOnly() const { return readOnly_; }

private:
    std::string folder_;
    bool bound_ = false;
    bool readOnly_ = false;
};

}  // namespace sorvane::testing
