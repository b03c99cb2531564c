#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/OutputFolder.h"
#include "platform/SourceFile.h"

namespace sorvane {

class HashCache;

// A file whose bytes numbering measures: an input file as the scan found it, or the file under a
// name in a folder below the output folder, reached through the output folder held open and never
// through a link (a link there is no file to read).
class FileToRead {
public:
    explicit FileToRead(SourceFile source) : source_(std::move(source)) {}
    // output must outlive the object.
    FileToRead(OutputFolder& output, std::string folder, std::string name)
        : output_(&output), folder_(std::move(folder)), name_(std::move(name)) {}

    // The input file it is; nullptr for a file below the output folder.
    const SourceFile* Source() const { return source_ ? &*source_ : nullptr; }
    // Its size when it is a regular file, found without reading it; nothing otherwise.
    std::optional<uint64_t> Size() const;
    // Half of the hash of its bytes (ContentHash): enough to pick the few candidates a byte
    // comparison decides. Nothing when it cannot be read. Through the job's hash cache where
    // one is given: a file hashed before, by the known-file check or an earlier job, is not read
    // again, and one hashed here is not read again by the known-file check.
    std::optional<uint64_t> Hash(HashCache* cache) const;

private:
    OpenedFile Open() const;

    std::optional<SourceFile> source_;  // an input file
    OutputFolder* output_ = nullptr;    // or a file below the output folder
    std::string folder_, name_;
};

}  // namespace sorvane
