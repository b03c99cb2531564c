#pragma once

#include <string>

namespace sorvane::testing {

// A tmpfs mounted over a folder for the object's life: read-only, or writable with a small size
// so that writes run out of space. Mounting needs root; Mounted() tells whether it worked, so a
// test can skip with a clear message where it cannot.
class TmpfsMount {
public:
    static TmpfsMount ReadOnly(const std::string& folder);
    static TmpfsMount Small(const std::string& folder, const std::string& size);

    TmpfsMount(TmpfsMount&& other) noexcept;
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    TmpfsMount& operator=(TmpfsMount&&) = delete;

    bool Mounted() const { return mounted_; }

private:
    TmpfsMount(const std::string& folder, unsigned long flags, const std::string& data);

    std::string folder_;
    bool mounted_ = false;
};

}  // namespace sorvane::testing
