#include "tests/metadata/ByteFile.h"

#include <stdexcept>

namespace sorvane::testing {

ByteFile::ByteFile(std::string_view bytes) : file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("no temporary file");
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        std::fclose(file_);
        throw std::runtime_error("cannot write temporary file");
    }
    // The reader seeks to the start itself; leave the position at the end to show it does.
    std::fflush(file_);
}

ByteFile::~ByteFile() { std::fclose(file_); }

}  // namespace sorvane::testing
