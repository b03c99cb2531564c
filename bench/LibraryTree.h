#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sorvane::bench {

// A library of arranged photos and a card of new ones, for the known-files benchmarks: root/out
// holds libraryFiles files, 100 to a folder, all of distinct contents; root/in holds inputFiles
// new photos (IMG_000000.JPG, ...), 100 to a folder. Each input shares its size with exactly one
// library file (a candidate that must be hashed to be told apart); every other library file has
// a size no input has, and is written sparse (a distinct first block, the rest a hole) since
// only its size is ever looked at. Inputs and candidates hold photoKiB KiB or a little more.
struct LibraryTree {
    std::string input;
    std::string output;
    std::vector<std::string> inputs;
    std::vector<std::string> candidates;  // the library files that share a size with an input
    uint64_t candidateBytes = 0;           // of the inputs and the candidates together
};

// Builds the tree below root, or takes the one built there before with the same shape.
LibraryTree BuildLibraryTree(const std::string& root, int libraryFiles, int inputFiles,
                             int photoKiB);

}  // namespace sorvane::bench
