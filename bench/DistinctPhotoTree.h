#pragma once

#include <string>

namespace sorvane::bench {

// The input folder root/in of a tree of files distinct JPG photos of 128 KiB, 100 to a folder
// (d0/IMG_000000.JPG, ...): real photos (the corpus's, or the repository's test photos without
// it) cut to their first 128 KiB, or padded to it with image data, each with bytes of its own so
// that no two share a block. Built when root/in is not there yet, used as it is otherwise; says
// which on standard output.
std::string PrepareDistinctPhotoTree(const std::string& root, int files);

}  // namespace sorvane::bench
