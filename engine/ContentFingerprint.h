#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/FileToRead.h"

namespace sorvane {

// The size of a file's bytes and a hash of them, each found out when first asked and then kept:
// files that differ in either hold other bytes, so only files alike in both are compared byte
// for byte. A name planned before is known by the source planned under it, and once that source
// is gone (a move took it there) by the file under the name, never read through a link.
class ContentFingerprint {
public:
    explicit ContentFingerprint(FileToRead file) : file_(std::move(file)) {}
    // The same, read from fallback where the file cannot be read; what is known already is kept.
    ContentFingerprint WithFallback(FileToRead fallback) const;
    // The same with its size known already (as the file's facts were read), unless it is
    // negative: a file that changed since then at worst meets no file alike, since only a byte
    // comparison tells it holds the same bytes as another.
    ContentFingerprint WithSize(int64_t size) const;

    const FileToRead& File() const { return file_; }
    // Nothing when the file cannot be read.
    std::optional<uint64_t> Size();
    std::optional<uint64_t> Hash(HashCache* cache);

private:
    struct Known {
        bool asked = false;
        std::optional<uint64_t> value;
    };
    template <typename Read>
    std::optional<uint64_t> Find(Known& known, Read read);

    FileToRead file_;
    std::optional<FileToRead> fallback_;
    Known size_, hash_;
};

}  // namespace sorvane
