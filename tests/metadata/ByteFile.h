#pragma once

#include <cstdio>
#include <string_view>

namespace sorvane::testing {

// An anonymous temporary file holding the given bytes, open for reading ("rb"-like), closed with
// the object. Lets a test hand byte fixtures to code that reads a FILE stream.
class ByteFile {
public:
    explicit ByteFile(std::string_view bytes);
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    std::FILE* Stream() const { return file_; }

private:
    std::FILE* file_;
};

}  // namespace sorvane::testing
