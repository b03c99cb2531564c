#pragma once

#include <string>
#include <vector>

#include "engine/FileFacts.h"

namespace sorvane {

// Gathers the FileFacts of input files: opens a JPG and reads its head for the shooting time,
// and reads the last-write time of every file not dated by it. It holds no job state, only the
// read buffer it reuses from file to file, so any thread may read ahead with a reader of its own.
class FileFactsReader {
public:
    FileFacts Read(const std::string& path);

private:
    std::vector<char> headBuffer_;  // the stream buffer of the JPG being read, kept between files
};

}  // namespace sorvane
