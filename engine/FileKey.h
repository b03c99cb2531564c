#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace sorvane {

// Nanoseconds since 1970 of a file time.
inline int64_t Nanoseconds(const struct timespec& time) {
    return int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// What tells one state of one file from every other: its device and inode, its size and its
// last-write and change times in nanoseconds. Any write, rename or change of its status gives
// another key, so what was learnt of a file under its key still holds while the key does.
struct FileKey {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t lastWriteNs = 0;
    int64_t changeNs = 0;

    static FileKey Of(const struct stat& status) {
        return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                static_cast<int64_t>(status.st_size), Nanoseconds(status.st_mtim),
                Nanoseconds(status.st_ctim)};
    }
    bool SameFile(const FileKey& other) const {
        return device == other.device && inode == other.inode;
    }
    bool operator==(const FileKey&) const = default;
};

}  // namespace sorvane
