#pragma once

#include <string>

namespace sorvane::bench {

constexpr int kPhotoTreeFilesPerFolder = 100;

// Builds a tree of files JPG photos below root/in, 100 to a folder (d0/IMG_000000.JPG, ...),
// for the planning benchmarks: hard links to a few corpus photos and to copies of one of them
// with other shooting dates (kept in root/seeds), so that the plan spreads over many target
// folders and a million files take little room. The dated copies get photoMiB MiB of image data,
// as a camera's photo has (0 keeps them a few KiB). Returns a line that describes the tree;
// throws when the corpus is absent or the tree cannot be written.
std::string BuildPhotoTree(const std::string& root, int files, int photoMiB);

}  // namespace sorvane::bench
