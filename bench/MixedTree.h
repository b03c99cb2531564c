#pragma once

#include <string>
#include <vector>

#include "metadata/ContainerKind.h"

namespace sorvane::bench {

// One file of a mixed tree and the format it holds.
struct TreeFile {
    std::string path;
    ContainerKind kind;
};

// Builds a tree of photos and videos of the common formats below folder: a fifth each of JPG,
// HEIC, RAW (NEF), MP4 with moov after its media data, and PNG, 100 to a sub-folder, each
// with its own capture time in its metadata; beside a tenth of them a sidecar, a Google Takeout
// JSON or an XMP file by turns, and a tenth of those a JPG without a capture time of its own,
// which its sidecar dates. The files are hard links to base files of a phone's or a camera's
// sizes (a few MiB; the video 8 MiB), kept in folder/base, so a tree of 100,000 files takes
// little room. Returns the files in the order they were made, the sidecars among them (of kind
// kUnknown); throws when the tree cannot be written.
std::vector<TreeFile> BuildMixedTree(const std::string& folder, int fileCount);

}  // namespace sorvane::bench
