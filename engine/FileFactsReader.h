#pragma once

#include <string>

#include "engine/FileFacts.h"

namespace sorvane {

// Gathers the FileFacts of input files: opens each file once, as the scan found it
// (SourceFile::Open: never through a link that took a file's place since), takes its last-write
// time, reads the head of a file named as a photo or video (MediaReader: a JPG exactly as it
// always was read, every other format by its content) for its times, and the text of a sidecar
// named as a JSON or XMP file (at most SidecarText::kMostBytes) for the capture time it holds.
// It holds no state at all, so any number of threads may read facts at once.
class FileFactsReader {
public:
    FileFacts Read(const SourceFile& source) const;
};

}  // namespace sorvane
